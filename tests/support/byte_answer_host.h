#pragma once

// A script host whose user is a stream of bytes: every message box, file dialog, modal dialog, print and pump of
// messages takes its answer from the next bytes, so that a fuzz input decides what the user answers as well as
// what the user does. File dialogs choose among a fixed list of files (or cancel, or, when saving, a new name in
// the files' folder); dialogs get a few actions (typed values from a small table per field, clicks, selections,
// timer ticks) and end with OK or Cancel. When the bytes run out, every question gets the answer that changes
// least. Nothing waits for a person or a real program. Each answer is written to a log in readable form.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/script_host.h"

namespace testing_support {

// The bytes of one input, read front to back; 0 once they are used up.
class AnswerBytes {
public:
    AnswerBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return pos_ >= size_; }
    std::uint8_t next() { return empty() ? 0 : data_[pos_++]; }
    // A choice among n (n > 0).
    std::size_t pick(std::size_t n) { return next() % n; }
    // A number of two bytes.
    unsigned wide() {
        const unsigned high = next();
        return high << 8 | next();
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

class ByteAnswerHost : public platform::ScriptHost {
public:
    ByteAnswerHost();

    void setBytes(AnswerBytes* bytes) { bytes_ = bytes; }
    // The files a file dialog offers (whole paths), and the folder where a save may name a new file.
    void setFiles(std::vector<std::string> files, std::string folder);
    // Where each answer is written, one line each.
    void setLog(std::vector<std::string>* log) { log_ = log; }
    // Input that reaches the program while a command pumps messages (a key or click that stops it); the byte
    // chooses which.
    void setPumpInput(std::function<void(std::uint8_t)> input) { pumpInput_ = std::move(input); }

    // Files chosen in a save dialog, and every file a dialog gave, since forgetStep.
    const std::vector<std::string>& savedTo() const { return savedTo_; }
    const std::vector<std::string>& chosen() const { return chosen_; }
    // Whether a box whose answer was Yes or OK asked about replacing a file since forgetStep.
    bool replaceConfirmed() const { return replaceConfirmed_; }
    // Whether a box whose answer was Yes or OK asked about deleting files since forgetStep.
    bool deleteConfirmed() const { return deleteConfirmed_; }
    // The dialogs that ended with OK since forgetStep.
    const std::vector<int>& dialogsConfirmed() const { return dialogsConfirmed_; }
    void forgetStep();
    // The timers now running, of every target.
    const std::set<std::pair<platform::TimerTarget*, int>>& timers() const { return timers_; }

    platform::PrintOutcome print(platform::View& view, bool preview) override;
    void startTimer(platform::TimerTarget& target, int id, int milliseconds) override;
    void stopTimer(platform::TimerTarget& target, int id) override;
    void stopAllTimers(platform::TimerTarget& target) override;

protected:
    int showMessage(const platform::MessageRequest& request) override;
    std::vector<std::string> showFileDialog(const platform::FileDialogRequest& request) override;
    int showModal(platform::Dialog& dialog) override;
    int pumpMessages(int maxMessages) override;

private:
    void note(const std::string& line);
    std::string valueFor(const platform::ControlState& control);
    void dialogAction(platform::Dialog& dialog);

    AnswerBytes* bytes_ = nullptr;
    std::vector<std::string> files_;
    std::string folder_;
    std::vector<std::string>* log_ = nullptr;
    std::function<void(std::uint8_t)> pumpInput_;
    std::vector<std::string> savedTo_;
    std::vector<std::string> chosen_;
    bool replaceConfirmed_ = false;
    bool deleteConfirmed_ = false;
    std::vector<int> dialogsConfirmed_;
    std::set<std::pair<platform::TimerTarget*, int>> timers_;
    int modalDepth_ = 0;
};

} // namespace testing_support
