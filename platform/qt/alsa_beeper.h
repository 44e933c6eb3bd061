#pragma once

// Plays beeps through the sound card (ALSA) on a thread of its own, so that asking for one never waits: beeps
// play one after the other in the order asked for. Without a usable sound device they are dropped silently.

#include <memory>
#include <thread>

namespace platform {

class AlsaBeeper {
public:
    AlsaBeeper();
    // Stops at once: what is still queued is dropped. A sound system that does not answer is not waited for
    // longer than a moment; its thread is then left to end by itself.
    ~AlsaBeeper();
    AlsaBeeper(const AlsaBeeper&) = delete;
    AlsaBeeper& operator=(const AlsaBeeper&) = delete;

    // Queues a beep; dropped when the device is known to be missing or more than a few seconds are waiting.
    void play(int frequency, int milliseconds);

    // Whether the device could not be opened (known once the first beep was tried).
    bool unavailable() const;
    // Waits until every queued beep was handed to the device or dropped (tests).
    void waitIdle();

private:
    struct State;
    static void run(std::shared_ptr<State> state);

    std::shared_ptr<State> state_; // shared with the thread, which may outlive this object
    std::thread thread_;
};

} // namespace platform
