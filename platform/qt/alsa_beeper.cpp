#include "platform/qt/alsa_beeper.h"

#include <alsa/asoundlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/tone.h"

namespace platform {

namespace {

constexpr unsigned kSampleRate = 48000;
constexpr unsigned kLatencyUs = 100000; // the device's buffer: short, so that a beep starts at once
constexpr int kMostQueuedMs = 3000;     // beeps asked for faster than they play are dropped beyond this
constexpr auto kCloseAfterIdle = std::chrono::seconds(2);
constexpr auto kLongestStop = std::chrono::seconds(1);
constexpr int kWaitMs = 100; // longest wait for room in the device's buffer

// ALSA writes its complaints to stderr; a missing sound card is no error of the program.
void quiet(const char*, int, const char*, int, const char*, ...) {}

snd_pcm_t* openDevice() {
    snd_lib_error_set_handler(quiet);
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return nullptr;
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kSampleRate, 1, kLatencyUs) < 0) {
        snd_pcm_close(pcm);
        return nullptr;
    }
    return pcm;
}

// Writes the samples, waiting for room in the buffer; gives up on a device that stays broken or when asked
// to stop.
void writeSamples(snd_pcm_t* pcm, const std::vector<std::int16_t>& samples, const std::atomic<bool>& stop) {
    std::size_t done = 0;
    int failures = 0;
    while (done < samples.size() && !stop) {
        const snd_pcm_sframes_t written = snd_pcm_writei(pcm, samples.data() + done, samples.size() - done);
        if (written >= 0) {
            done += static_cast<std::size_t>(written);
            failures = 0;
        } else if (written == -EAGAIN) {
            snd_pcm_wait(pcm, kWaitMs);
        } else if (++failures > 3 || snd_pcm_recover(pcm, static_cast<int>(written), 1) < 0) {
            return;
        }
    }
    // A beep shorter than the buffer does not fill it far enough to start the stream by itself.
    if (snd_pcm_state(pcm) == SND_PCM_STATE_PREPARED) snd_pcm_start(pcm);
}

} // namespace

struct AlsaBeeper::State {
    struct Tone {
        int frequency;
        int milliseconds;
    };
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Tone> queue;
    int queuedMs = 0;
    bool busy = false;
    bool unavailable = false;
    bool finished = false;
    std::atomic<bool> stop = false;
};

AlsaBeeper::AlsaBeeper() : state_(std::make_shared<State>()), thread_(run, state_) {}

AlsaBeeper::~AlsaBeeper() {
    bool finished;
    {
        std::unique_lock lock(state_->mutex);
        state_->stop = true;
        state_->wake.notify_all();
        finished = state_->idle.wait_for(lock, kLongestStop, [this] { return state_->finished; });
    }
    if (finished)
        thread_.join();
    else
        thread_.detach();
}

void AlsaBeeper::play(int frequency, int milliseconds) {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->unavailable || milliseconds <= 0 || state_->queuedMs + milliseconds > kMostQueuedMs) return;
        state_->queue.push_back({frequency, milliseconds});
        state_->queuedMs += milliseconds;
    }
    state_->wake.notify_one();
}

bool AlsaBeeper::unavailable() const {
    std::lock_guard lock(state_->mutex);
    return state_->unavailable;
}

void AlsaBeeper::waitIdle() {
    std::unique_lock lock(state_->mutex);
    state_->idle.wait(lock, [this] { return state_->finished || (state_->queue.empty() && !state_->busy); });
}

void AlsaBeeper::run(std::shared_ptr<State> state) {
    State& s = *state;
    snd_pcm_t* pcm = nullptr;
    std::unique_lock lock(s.mutex);
    while (!s.stop) {
        // An idle device is closed so that it stays free for other programs.
        const bool woken = s.wake.wait_for(lock, kCloseAfterIdle, [&s] { return s.stop || !s.queue.empty(); });
        if (s.stop) break;
        if (!woken) {
            if (pcm) snd_pcm_close(pcm);
            pcm = nullptr;
            continue;
        }
        const State::Tone tone = s.queue.front();
        s.queue.pop_front();
        s.busy = true;
        lock.unlock();

        if (!pcm) pcm = openDevice();
        if (pcm) writeSamples(pcm, BeepSamples(tone.frequency, tone.milliseconds, kSampleRate), s.stop);

        lock.lock();
        s.busy = false;
        s.queuedMs -= tone.milliseconds;
        if (!pcm) {
            s.unavailable = true;
            s.queue.clear();
            s.queuedMs = 0;
        }
        if (s.queue.empty()) s.idle.notify_all();
    }
    if (pcm) {
        lock.unlock();
        snd_pcm_close(pcm);
        lock.lock();
    }
    s.finished = true;
    s.idle.notify_all();
}

} // namespace platform
