/*
 * Implements the byte-driven host: each overridden answer draws its choice from bytes_ and writes
 * one log line through note. Besides answering, it records what the answers did (files chosen and
 * saved, boxes that confirmed replacing or deleting, dialogs ended with OK), which a test reads
 * and clears per step with forgetStep. It mirrors the running timers in timers_ so that a modal
 * dialog can be sent timer ticks, and it counts modal nesting so that deep chains of dialogs end.
 */
#include "tests/support/byte_answer_host.h"

#include <algorithm>
#include <cstdlib>

#include "platform/dialog.h"
#include "platform/recording_canvas.h"
#include "platform/view.h"

namespace testing_support {

using platform::ControlKind;
using platform::Dialog;

namespace {

// Actions a byte can choose inside one dialog before it is ended with Cancel.
constexpr int kDialogActions = 6;
// Dialogs that open dialogs: deeper ones are cancelled at once.
constexpr int kMaxModalDepth = 3;

// Keeps the first 70 characters with line breaks turned into spaces, so each log entry stays on
// one line.
std::string shortText(const std::string& text) {
    std::string line = text.substr(0, 70);
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    return line;
}

std::string answerName(int answer) {
    switch (answer) {
        case platform::IDOK: return "OK";
        case platform::IDCANCEL: return "Cancel";
        case platform::IDYES: return "Yes";
        case platform::IDNO: return "No";
    }
    return std::to_string(answer);
}

// Everything after the last '/'; with no '/', find_last_of gives npos and npos + 1 wraps to 0, so
// the whole path is kept.
std::string baseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// Whether a question is about replacing a file that exists.
bool asksToReplace(const std::string& text) {
    // Case-sensitive substring search over German and English words; "berschreib" matches both
    // "Überschreiben" and "überschreiben".
    for (const char* word : {"berschreib", "existiert bereits", "ersetzen", "replace", "overwrite"})
        if (text.find(word) != std::string::npos) return true;
    return false;
}

bool asksToDelete(const std::string& text) {
    for (const char* word : {"löschen", "Löschen", "delete", "Delete"})
        if (text.find(word) != std::string::npos) return true;
    return false;
}

} // namespace

ByteAnswerHost::ByteAnswerHost() { allowUnscripted(true); }

void ByteAnswerHost::setFiles(std::vector<std::string> files, std::string folder) {
    files_ = std::move(files);
    folder_ = std::move(folder);
}

// Only the per-step records are cleared; timers_ and modalDepth_ describe running state and stay.
void ByteAnswerHost::forgetStep() {
    savedTo_.clear();
    chosen_.clear();
    replaceConfirmed_ = false;
    deleteConfirmed_ = false;
    dialogsConfirmed_.clear();
}

// Without a log the line is dropped.
void ByteAnswerHost::note(const std::string& line) {
    if (log_) log_->push_back("      " + line);
}

int ByteAnswerHost::showMessage(const platform::MessageRequest& request) {
    std::vector<int> answers;
    switch (request.buttons) {
        case platform::Buttons::Ok: answers = {platform::IDOK}; break;
        case platform::Buttons::OkCancel: answers = {platform::IDCANCEL, platform::IDOK}; break;
        case platform::Buttons::YesNo: answers = {platform::IDNO, platform::IDYES}; break;
        case platform::Buttons::YesNoCancel: answers = {platform::IDCANCEL, platform::IDNO, platform::IDYES}; break;
    }
    // The first answer of each list is the one that changes least, given when the bytes are used up.
    const int answer =
        answers.size() == 1 || !bytes_ || bytes_->empty() ? answers[0] : answers[bytes_->pick(answers.size())];
    // Only a box that offered a choice counts as confirming, and its text and caption are searched
    // together.
    if ((answer == platform::IDYES || answer == platform::IDOK) && answers.size() > 1) {
        replaceConfirmed_ = replaceConfirmed_ || asksToReplace(request.text + " " + request.caption);
        deleteConfirmed_ = deleteConfirmed_ || asksToDelete(request.text + " " + request.caption);
    }
    note("box \"" + shortText(request.caption) + ": " + shortText(request.text) + "\" -> " + answerName(answer));
    return answer;
}

std::vector<std::string> ByteAnswerHost::showFileDialog(const platform::FileDialogRequest& request) {
    using Kind = platform::FileDialogRequest::Kind;
    const bool save = request.kind == Kind::Save;
    // Cancel, each file, and for a save two new names.
    const std::size_t choices = 1 + files_.size() + (save ? 2 : 0);
    const std::size_t choice = !bytes_ || bytes_->empty() ? 0 : bytes_->pick(choices);
    std::vector<std::string> paths;
    if (choice == 0) {
        note("file dialog \"" + shortText(request.title) + "\" -> cancelled");
        return paths;
    }
    if (choice <= files_.size()) {
        paths.push_back(files_[choice - 1]);
        // A multiple open adds up to two more random files and skips any already taken.
        if (request.kind == Kind::OpenMultiple)
            for (std::size_t more = bytes_->pick(3); more > 0; --more) {
                const std::string& path = files_[bytes_->pick(files_.size())];
                if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
            }
    } else {
        const std::string extension = request.defaultExtension.empty() ? "txt" : request.defaultExtension;
        paths.push_back(folder_ + "new" + std::to_string(choice - files_.size()) + "." + extension);
    }
    std::string names;
    for (const std::string& path : paths) names += (names.empty() ? "" : ", ") + baseName(path);
    note(std::string(save ? "save" : "open") + " dialog \"" + shortText(request.title) + "\" -> " + names);
    // chosen_ gets saves as well as opens; savedTo_ gets saves only.
    chosen_.insert(chosen_.end(), paths.begin(), paths.end());
    if (save) savedTo_.insert(savedTo_.end(), paths.begin(), paths.end());
    return paths;
}

// A value for an edit field: its own value, also with a decimal comma, ten times it and its negative, or one of
// the values every field should survive (0, negative, huge, comma forms, empty, text).
std::string ByteAnswerHost::valueFor(const platform::ControlState& control) {
    static const char* const kValues[] = {"0",    "-1",          "1",      "3",         "0,5",         "-2,75",
                                          "1e12", "99999999999", "-99999", "2460533.4", "0.812345678", "",
                                          "abc",  "1,234.5",     "-0",     "65535"};
    const std::string& own = control.text;
    // 20 choices: the four forms of the field's own text, then the table. "2.5" gives "2.5",
    // "2,5", "2.50" or "-2.5", and choice 9 gives "-2,75".
    const std::size_t choice = bytes_->pick(4 + std::size(kValues));
    switch (choice) {
        case 0: return own;
        case 1: {
            std::string comma = own;
            std::replace(comma.begin(), comma.end(), '.', ',');
            return comma;
        }
        case 2: return own + "0";
        case 3: return "-" + own;
        default: return kValues[choice - 4];
    }
}

void ByteAnswerHost::dialogAction(Dialog& dialog) {
    // Only visible, enabled controls are candidates. OK and Cancel are left out of buttons, so
    // ending the dialog stays with the code below and with showModal.
    std::vector<const platform::ControlState*> edits, buttons, lists, areas;
    for (const platform::ControlState& c : dialog.controls()) {
        if (!c.visible || !c.enabled) continue;
        switch (c.def.kind) {
            case ControlKind::Edit:
            case ControlKind::MultiLineEdit: edits.push_back(&c); break;
            case ControlKind::CheckBox:
            case ControlKind::RadioButton:
            case ControlKind::PushButton:
                if (c.def.id != platform::IDOK && c.def.id != platform::IDCANCEL) buttons.push_back(&c);
                break;
            case ControlKind::ComboBox:
            case ControlKind::ListBox: lists.push_back(&c); break;
            case ControlKind::DrawingArea: areas.push_back(&c); break;
            default: break;
        }
    }
    const std::string id = std::to_string(dialog.id());
    // Bytes 0–1 type into a field and fall through to a click when there are no fields; 2–3 click;
    // 4 selects; 5 clicks in a drawing area; 6 ticks a timer. 7, and any case with nothing to act
    // on (such as an empty list), fall to OK below.
    switch (bytes_->pick(8)) {
        case 0:
        case 1:
            if (!edits.empty()) {
                const platform::ControlState& c = *edits[bytes_->pick(edits.size())];
                const int field = c.def.id;
                const std::string value = valueFor(c);
                note("dialog " + id + ": field " + std::to_string(field) + " = \"" + value + "\"");
                dialog.userSetText(field, value);
                dialog.userLeave(field);
                return;
            }
            [[fallthrough]];
        case 2:
        case 3:
            if (!buttons.empty()) {
                const platform::ControlState& c = *buttons[bytes_->pick(buttons.size())];
                note("dialog " + id + ": click " + std::to_string(c.def.id) + " \"" + shortText(c.def.text) + "\"");
                dialog.userClick(c.def.id);
                return;
            }
            break;
        case 4:
            if (!lists.empty()) {
                const platform::ControlState& c = *lists[bytes_->pick(lists.size())];
                if (c.items.empty()) break;
                const int index = static_cast<int>(bytes_->pick(c.items.size()));
                note("dialog " + id + ": select " + std::to_string(c.def.id) + " #" + std::to_string(index));
                dialog.userSelect(c.def.id, index);
                return;
            }
            break;
        case 5:
            if (!areas.empty()) {
                const platform::ControlState& c = *areas[bytes_->pick(areas.size())];
                // Each coordinate is one byte doubled, 0 to 510 in steps of 2.
                const platform::Point p{static_cast<int>(bytes_->next()) * 2, static_cast<int>(bytes_->next()) * 2};
                note("dialog " + id + ": click in area " + std::to_string(c.def.id) + " at " + std::to_string(p.x) +
                     "," + std::to_string(p.y));
                dialog.userClickAt(c.def.id, p);
                return;
            }
            break;
        case 6: {
            std::vector<int> ids;
            // Only timers whose target is this dialog are offered.
            for (const auto& [target, timer] : timers_)
                if (target == &dialog) ids.push_back(timer);
            if (!ids.empty()) {
                const int timer = ids[bytes_->pick(ids.size())];
                note("dialog " + id + ": timer " + std::to_string(timer));
                dialog.onTimer(timer);
                return;
            }
            break;
        }
        default: break;
    }
    note("dialog " + id + ": OK");
    // The OK control is clicked when the dialog has one; otherwise onOk is called directly.
    if (dialog.control(platform::IDOK))
        dialog.userClick(platform::IDOK);
    else
        dialog.onOk();
}

int ByteAnswerHost::showModal(Dialog& dialog) {
    note("dialog " + std::to_string(dialog.id()) + " \"" + shortText(dialog.windowText()) + "\" opens");
    ++modalDepth_;
    // Up to kDialogActions actions, stopping when the bytes run out or an action ends the dialog.
    // When modalDepth_ is beyond kMaxModalDepth the loop never runs, so a fourth nested dialog is
    // cancelled at once.
    for (int action = 0; action < kDialogActions && modalDepth_ <= kMaxModalDepth && !dialog.ended(); ++action) {
        if (!bytes_ || bytes_->empty()) break;
        // One action in four ends the dialog with Cancel.
        if (bytes_->pick(4) == 0) break;
        dialogAction(dialog);
    }
    --modalDepth_;
    if (!dialog.ended()) {
        note("dialog " + std::to_string(dialog.id()) + ": Cancel");
        if (dialog.control(platform::IDCANCEL))
            dialog.userClick(platform::IDCANCEL);
        else
            dialog.onCancel();
        // If the dialog's cancel handling leaves it open, it is ended with IDCANCEL directly.
        if (!dialog.ended()) dialog.endDialog(platform::IDCANCEL);
    }
    note("dialog " + std::to_string(dialog.id()) + " -> " + answerName(dialog.result()));
    // Only a result of IDOK is recorded as confirmed.
    if (dialog.result() == platform::IDOK) dialogsConfirmed_.push_back(dialog.id());
    return dialog.result();
}

platform::PrintOutcome ByteAnswerHost::print(platform::View& view, bool preview) {
    // One byte decides, 1 meaning print; with no bytes left the print is cancelled.
    const bool printed = bytes_ && !bytes_->empty() && bytes_->pick(2) == 1;
    note(std::string(preview ? "print preview" : "print") + (printed ? " -> shown" : " -> cancelled"));
    if (!printed) return {platform::PrintOutcome::Kind::Cancelled, {}};
    // The page is drawn into a RecordingCanvas so that the view's printing code runs; the drawing
    // is then dropped.
    platform::RecordingCanvas page;
    view.printPage(page);
    return {platform::PrintOutcome::Kind::Printed, {}};
}

int ByteAnswerHost::pumpMessages(int maxMessages) {
    ScriptHost::pumpMessages(maxMessages);
    // Mostly nothing waits; now and then a key or click that a user gives while a command runs.
    if (maxMessages < 1 || !pumpInput_ || !bytes_ || bytes_->empty() || bytes_->pick(8) != 0) return 0;
    pumpInput_(bytes_->next());
    return 1;
}

void ByteAnswerHost::startTimer(platform::TimerTarget& target, int id, int milliseconds) {
    ScriptHost::startTimer(target, id, milliseconds);
    // The set holds one entry per target and id, so starting a running timer again adds nothing.
    timers_.insert({&target, id});
}

void ByteAnswerHost::stopTimer(platform::TimerTarget& target, int id) {
    ScriptHost::stopTimer(target, id);
    timers_.erase({&target, id});
}

void ByteAnswerHost::stopAllTimers(platform::TimerTarget& target) {
    ScriptHost::stopAllTimers(target);
    // Removes every timer of the target, matching the base's stopAllTimers.
    std::erase_if(timers_, [&](const auto& timer) { return timer.first == &target; });
}

} // namespace testing_support
