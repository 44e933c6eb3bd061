#pragma once

// The command-sequence targets' common part: the input bytes as up to kMaxSteps steps of a user (a command of the
// program's own menus and toolbar, a key, a click, a right click, a double click or a drag, or a timer tick),
// every question answered from the same bytes by a ByteAnswerHost, and the checks every program keeps after every
// step: no exception, no step of more than a few seconds of processor time, every file of the data folder that
// was there before the step keeps its bytes unless the step saved over it (a save dialog chose it, or the step was
// the program's Save of the open file) or the sequence made it (a file may go after a confirmed deletion), and
// no temporary file is left anywhere. A broken
// check aborts with the sequence in readable form (command names, keys, positions, every answer given).

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/recording_canvas.h"
#include "platform/text.h"
#include "platform/view.h"
#include "tests/support/byte_answer_host.h"

namespace sequence_fuzz {

// Writes a fixture file without forcing it to the disk (each input writes a dozen of them; the program's own
// saves keep their ways).
inline std::string WriteFixture(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::abort();
    return path;
}

constexpr int kMaxSteps = 40;
constexpr double kMaxStepSeconds = 5.0;

struct Command {
    int id = 0;
    std::string name;
};

// The text of a menu item as a user reads it: without '&', the shortcut and surrounding blanks.
inline std::string MenuText(std::string text) {
    text = text.substr(0, text.find('\t'));
    std::erase(text, '&');
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(text.begin());
    std::string single;
    for (char c : text)
        if (!(c == ' ' && !single.empty() && single.back() == ' ')) single += c;
    return single;
}

// Every command of the program's menus and toolbars, once each, in the order of the menus, leaving out those
// that open or close windows (a sequence lives in one window) and the recent files.
inline std::vector<Command> CommandTable(const platform::Application& app) {
    static const std::set<int> kWindowCommands = {
        platform::ID_FILE_NEW,       platform::ID_FILE_OPEN,        platform::ID_FILE_CLOSE,
        platform::ID_FILE_MRU_FILE1, platform::ID_WINDOW_NEW,       platform::ID_WINDOW_ARRANGE,
        platform::ID_WINDOW_CASCADE, platform::ID_WINDOW_TILE_HORZ, platform::ID_APP_EXIT,
        platform::ID_NEXT_PANE,      platform::ID_PREV_PANE};
    const platform::Resources& r = app.resources();
    std::vector<Command> commands;
    std::set<int> seen(kWindowCommands);
    std::function<void(const std::vector<platform::MenuItem>&, const std::string&)> walk =
        [&](const std::vector<platform::MenuItem>& items, const std::string& path) {
            for (const platform::MenuItem& item : items) {
                if (item.separator) continue;
                if (!item.items.empty()) {
                    walk(item.items, path + MenuText(item.text) + " > ");
                } else if (item.id != 0 && seen.insert(item.id).second) {
                    commands.push_back({item.id, path + MenuText(item.text)});
                }
            }
        };
    for (const auto& [menuId, menu] : r.menus) walk(menu, "");
    for (const auto& [toolbarId, toolbar] : r.toolbars)
        for (int id : toolbar)
            if (id != 0 && seen.insert(id).second) {
                auto label = r.buttonLabels.find(id);
                commands.push_back({id, "toolbar " + (label != r.buttonLabels.end() ? label->second : r.prompt(id))});
            }
    return commands;
}

struct Key {
    unsigned code;
    unsigned character;
    const char* name;
};

inline const std::vector<Key>& Keys() {
    static const std::vector<Key> keys = [] {
        std::vector<Key> k;
        static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        static const char kLower[] = "abcdefghijklmnopqrstuvwxyz";
        static const char* kLetterNames[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                             "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
        for (int i = 0; i < 26; ++i)
            k.push_back({static_cast<unsigned>(kLetters[i]), static_cast<unsigned>(kLower[i]), kLetterNames[i]});
        static const char* kDigitNames[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        for (int i = 0; i < 10; ++i)
            k.push_back({static_cast<unsigned>('0' + i), static_cast<unsigned>('0' + i), kDigitNames[i]});
        using namespace platform;
        for (const Key& special :
             {Key{VK_ESCAPE, 27, "Esc"},     Key{VK_RETURN, '\r', "Enter"}, Key{VK_SPACE, ' ', "Space"},
              Key{VK_LEFT, 0, "Left"},       Key{VK_RIGHT, 0, "Right"},     Key{VK_UP, 0, "Up"},
              Key{VK_DOWN, 0, "Down"},       Key{VK_PRIOR, 0, "PageUp"},    Key{VK_NEXT, 0, "PageDown"},
              Key{VK_HOME, 0, "Home"},       Key{VK_END, 0, "End"},         Key{VK_DELETE, 0, "Delete"},
              Key{VK_BACK, 8, "Backspace"},  Key{VK_TAB, 9, "Tab"},         Key{VK_ADD, '+', "Num+"},
              Key{VK_SUBTRACT, '-', "Num-"}, Key{VK_OEM_PLUS, '+', "+"},    Key{VK_OEM_MINUS, '-', "-"},
              Key{VK_MULTIPLY, '*', "Num*"}, Key{VK_DIVIDE, '/', "Num/"},   Key{VK_F1, 0, "F1"},
              Key{VK_F2, 0, "F2"},           Key{VK_F3, 0, "F3"},           Key{VK_F4, 0, "F4"},
              Key{VK_F5, 0, "F5"},           Key{VK_F6, 0, "F6"},           Key{VK_F7, 0, "F7"},
              Key{VK_F8, 0, "F8"},           Key{VK_F9, 0, "F9"},           Key{VK_F10, 0, "F10"},
              Key{VK_F11, 0, "F11"},         Key{VK_F12, 0, "F12"}})
            k.push_back(special);
        return k;
    }();
    return keys;
}

// One input: the program's window, the host that answers, the folder and the log of the steps.
class Sequence {
public:
    // Where a click is aimed most of the time (the plot, the picture), in client pixels.
    std::function<platform::Rect()> target;
    // The program's own checks after a step; the canvas of the view's paint when the step asked for one.
    std::function<void(const platform::RecordingCanvas* painted)> checkProgram;

    Sequence(const std::uint8_t* data, std::size_t size, testing_support::ByteAnswerHost& host,
             platform::Application& app, std::string root, std::string dataFolder)
        : bytes_(data, size), host_(host), app_(app), root_(std::move(root)), data_(std::move(dataFolder)) {
        host_.setBytes(&bytes_);
        host_.setLog(&log_);
        host_.setPumpInput([this](std::uint8_t b) { pumpInput(b); });
        commands_ = CommandTable(app_);
        // For writing seeds by hand: the command table with the numbers a step's two bytes choose from.
        if (std::getenv("SEQUENCE_FUZZ_LIST_COMMANDS"))
            for (std::size_t i = 0; i < commands_.size(); ++i)
                std::fprintf(stderr, "%zu of %zu: %d %s\n", i, commands_.size(), commands_[i].id,
                             commands_[i].name.c_str());
    }
    ~Sequence() {
        host_.setBytes(nullptr);
        host_.setLog(nullptr);
        host_.setPumpInput({});
    }

    const std::vector<Command>& commands() const { return commands_; }
    // The command the last step ran (from a menu, the toolbar or its shortcut key); 0 for other steps.
    int lastCommand() const { return lastCommand_; }
    std::string commandName(int id) const {
        for (const Command& c : commands_)
            if (c.id == id) return c.name;
        return {};
    }
    platform::View* view() const { return app_.activeView(); }

    // Runs the steps; each is followed by the checks.
    void run() {
        files_ = Snapshot();
        for (const auto& [path, content] : files_) fixtures_.insert(path);
        for (int step = 0; step < kMaxSteps && !bytes_.empty() && view(); ++step) {
            host_.forgetStep();
            host_.clearRecords();
            step_ = step + 1;
            savesOpenFile_ = false;
            lastCommand_ = 0;
            const int repaintsBefore = host_.repaintCount();
            const std::clock_t start = std::clock();
            try {
                runStep();
            } catch (const std::exception& e) {
                fail("exception", std::string("no exception out of a command: ") + e.what());
            } catch (...) {
                fail("exception", "no exception out of a command");
            }
            const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
            if (seconds > kMaxStepSeconds)
                fail("time", "a step takes at most a few seconds, this one " + std::to_string(seconds));
            if (!view()) break;
            checkFiles();
            std::optional<platform::RecordingCanvas> canvas;
            if (host_.repaintCount() != repaintsBefore || !host_.partRepaints().empty()) {
                canvas.emplace();
                view()->prepareCanvas(*canvas);
                view()->onDraw(*canvas);
            }
            if (checkProgram) checkProgram(canvas ? &*canvas : nullptr);
        }
        host_.clearRecords();
    }

    // Whether the file was given by a dialog in this input, so that its content may be on show.
    const std::set<std::string>& filesGiven() const { return given_; }
    // The file the program's Save writes in place (its open file), set before each step by the program.
    std::function<std::string()> openFile;
    int saveCommand = platform::ID_FILE_SAVE;
    // Files that the program's own rules let a step rewrite (a settings file confirmed in its dialog).
    std::function<bool(const std::string& path)> mayChange;
    // Whether the file was made by this sequence (it was not among the fixtures).
    bool madeBySequence(const std::string& path) const { return !fixtures_.count(path); }
    // The files that changed in the last step, with their bytes before (empty when new).
    const std::map<std::string, std::string>& changed() const { return changed_; }
    const std::map<std::string, std::string>& files() const { return files_; }

    // A broken invariant, named by its key, aborts the run. Keys listed in the environment variable
    // SEQUENCE_FUZZ_SKIP (comma-separated) are not checked, so that a long run can look past a fault whose mend
    // is under way; the committed corpus is always replayed with every check.
    void fail(const std::string& key, const std::string& invariant) const {
        if (Skipped(key)) return;
        std::fprintf(stderr, "\n==== command sequence broke [%s]: %s\n", key.c_str(), invariant.c_str());
        for (const std::string& line : log_) std::fprintf(stderr, "%s\n", line.c_str());
        std::fprintf(stderr, "==== end of sequence\n");
        std::abort();
    }
    void require(bool condition, const std::string& key, const std::string& invariant) const {
        if (!condition) fail(key, invariant);
    }
    static bool Skipped(const std::string& key) {
        static const std::string skipped = [] {
            // Built by appending: a literal put in front of a string makes GCC 12 warn falsely at -O3.
            const char* list = std::getenv("SEQUENCE_FUZZ_SKIP");
            std::string keys(1, ',');
            keys.append(list ? list : "").append(1, ',');
            return keys;
        }();
        std::string wanted(1, ',');
        wanted.append(key).append(1, ',');
        return skipped.find(wanted) != std::string::npos;
    }
    void note(const std::string& line) {
        log_.push_back(line.rfind("  ", 0) == 0 ? line : platform::format("%3d ", step_) + line);
        // For reading what an input does: each line as it happens, so that a sanitizer's stop still shows the
        // steps before it.
        static const bool print = std::getenv("SEQUENCE_FUZZ_PRINT") != nullptr;
        if (print) std::fprintf(stderr, "%s\n", log_.back().c_str());
    }

private:
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> files;
        std::error_code error;
        for (std::filesystem::recursive_directory_iterator it(data_, error), end; !error && it != end;
             it.increment(error))
            if (it->is_regular_file(error)) {
                auto content = platform::readWholeFile(it->path().string());
                files[it->path().string()] = content ? *content : std::string("\x01unreadable");
            }
        return files;
    }

    void checkFiles() {
        for (const std::string& path : host_.chosen()) given_.insert(path);
        std::map<std::string, std::string> now = Snapshot();
        changed_.clear();
        for (const auto& [path, before] : files_) {
            auto it = now.find(path);
            const bool kept = it != now.end() && it->second == before;
            if (!kept) changed_[path] = before;
            if (kept || madeBySequence(path)) continue;
            const auto& saved = host_.savedTo();
            const bool savedHere = std::find(saved.begin(), saved.end(), path) != saved.end() ||
                                   (savesOpenFile_ && SamePath(path, openPath_));
            if (mayChange && it != now.end() && mayChange(path)) continue;
            // A file removed after the user confirmed a deletion.
            if (it == now.end() && host_.deleteConfirmed()) continue;
            if (!savedHere)
                fail("files", "a file keeps its bytes unless a confirmed save targets it: " +
                                  path.substr(data_.size()) + (it == now.end() ? " was removed" : " changed"));
        }
        for (const auto& [path, content] : now)
            if (!files_.count(path)) changed_[path] = std::string();
        files_ = std::move(now);
        std::error_code error;
        for (std::filesystem::recursive_directory_iterator it(root_, error), end; !error && it != end;
             it.increment(error))
            if (it->path().filename().string().find(".tmp") != std::string::npos)
                fail("tempfile", "no temporary file is left after a step: " + it->path().string().substr(root_.size()));
    }

    static bool SamePath(const std::string& a, const std::string& b) {
        std::error_code error;
        return !b.empty() && std::filesystem::equivalent(a, b, error);
    }

    void runStep() {
        const std::uint8_t kind = bytes_.next() % 16;
        if (kind < 8) return runCommand();
        if (kind < 11) return pressKey();
        if (kind == 14) return tickTimers();
        platform::View& v = *view();
        const platform::Point p = aim();
        using platform::MouseInput;
        const unsigned modifiers = modifierFlags();
        switch (kind) {
            case 11:
                note(platform::format("click at %d,%d%s", p.x, p.y, modifierName().c_str()));
                app_.mouseInput(v, MouseInput::Move, modifiers, p);
                app_.mouseInput(v, MouseInput::LButtonDown, modifiers | platform::MK_LBUTTON, p);
                if (view() == &v) app_.mouseInput(v, MouseInput::LButtonUp, modifiers, p);
                break;
            case 12:
                note(platform::format("right click at %d,%d%s", p.x, p.y, modifierName().c_str()));
                app_.mouseInput(v, MouseInput::RButtonDown, modifiers | platform::MK_RBUTTON, p);
                if (view() == &v) app_.mouseInput(v, MouseInput::RButtonUp, modifiers, p);
                break;
            case 13: {
                const platform::Point q = aim();
                note(platform::format("drag from %d,%d to %d,%d%s", p.x, p.y, q.x, q.y, modifierName().c_str()));
                app_.mouseInput(v, MouseInput::LButtonDown, modifiers | platform::MK_LBUTTON, p);
                const platform::Point mid{(p.x + q.x) / 2, (p.y + q.y) / 2};
                if (view() == &v) app_.mouseInput(v, MouseInput::Move, modifiers | platform::MK_LBUTTON, mid);
                if (view() == &v) app_.mouseInput(v, MouseInput::Move, modifiers | platform::MK_LBUTTON, q);
                if (view() == &v) app_.mouseInput(v, MouseInput::LButtonUp, modifiers, q);
                break;
            }
            default:
                note(platform::format("double click at %d,%d%s", p.x, p.y, modifierName().c_str()));
                app_.mouseInput(v, MouseInput::LButtonDown, modifiers | platform::MK_LBUTTON, p);
                if (view() == &v) app_.mouseInput(v, MouseInput::LButtonUp, modifiers, p);
                if (view() == &v) app_.mouseInput(v, MouseInput::LButtonDblClk, modifiers | platform::MK_LBUTTON, p);
                if (view() == &v) app_.mouseInput(v, MouseInput::LButtonUp, modifiers, p);
                break;
        }
        setModifiers(0);
    }

    void runCommand() {
        const Command& c = commands_[bytes_.wide() % commands_.size()];
        if (!app_.commandState(c.id).enabled) {
            note("command \"" + c.name + "\" (disabled)");
            return;
        }
        note("command \"" + c.name + "\"");
        noteSave(c.id);
        lastCommand_ = c.id;
        app_.routeCommand(c.id);
    }

    void pressKey() {
        const Key& key = Keys()[bytes_.pick(Keys().size())];
        const std::uint8_t m = bytes_.next();
        unsigned modifiers = 0;
        if (m % 8 == 1) modifiers = platform::ModShift;
        if (m % 8 == 2) modifiers = platform::ModControl;
        if (m % 8 == 3) modifiers = platform::ModControl | platform::ModShift;
        std::string name = std::string(modifiers & platform::ModControl ? "Ctrl+" : "") +
                           (modifiers & platform::ModShift ? "Shift+" : "") + key.name;
        unsigned character = key.character;
        if (modifiers & platform::ModShift && character >= 'a' && character <= 'z') character -= 'a' - 'A';
        if (modifiers & platform::ModControl) character = 0;
        note("key " + name);
        if (auto command = app_.resources().accelerator(128, key.code, modifiers)) {
            noteSave(*command);
            lastCommand_ = *command;
        }
        if (modifiers & platform::ModShift) host_.setKeyDown(platform::VK_SHIFT, true);
        if (modifiers & platform::ModControl) host_.setKeyDown(platform::VK_CONTROL, true);
        app_.keyPress(key.code, modifiers, character);
        host_.setKeyDown(platform::VK_SHIFT, false);
        host_.setKeyDown(platform::VK_CONTROL, false);
    }

    void tickTimers() {
        std::vector<std::pair<platform::TimerTarget*, int>> running;
        for (const auto& timer : host_.timers())
            if (timer.first == view()) running.push_back(timer);
        if (running.empty()) {
            note("timer tick (no timer runs)");
            return;
        }
        const auto [timerTarget, id] = running[bytes_.pick(running.size())];
        note("timer tick " + std::to_string(id));
        host_.fireTimer(*timerTarget, id);
    }

    // A key or click that arrives while a command pumps messages.
    void pumpInput(std::uint8_t b) {
        platform::View* v = view();
        if (!v) return;
        switch (b % 4) {
            case 0:
                note("      while running: key Esc");
                app_.keyPress(platform::VK_ESCAPE, 0, 27);
                break;
            case 1:
                note("      while running: key Space");
                app_.keyPress(platform::VK_SPACE, 0, ' ');
                break;
            case 2: {
                const platform::Point p = aim();
                note(platform::format("      while running: click at %d,%d", p.x, p.y));
                app_.mouseInput(*v, platform::MouseInput::LButtonDown, platform::MK_LBUTTON, p);
                if (view() == v) app_.mouseInput(*v, platform::MouseInput::LButtonUp, 0, p);
                break;
            }
            default: {
                const platform::Point p = aim();
                note(platform::format("      while running: right click at %d,%d", p.x, p.y));
                app_.mouseInput(*v, platform::MouseInput::RButtonDown, platform::MK_RBUTTON, p);
                break;
            }
        }
    }

    void noteSave(int command) {
        if (command != saveCommand || !openFile) return;
        savesOpenFile_ = true;
        openPath_ = openFile();
    }

    // Mostly inside the target region, sometimes anywhere in the client area.
    platform::Point aim() {
        platform::Rect r{0, 0, 1400, 1000};
        if (bytes_.pick(4) != 0 && target) r = target();
        const int w = std::max(1, r.right - r.left), h = std::max(1, r.bottom - r.top);
        return {r.left + static_cast<int>(bytes_.wide() % w), r.top + static_cast<int>(bytes_.wide() % h)};
    }

    unsigned modifierFlags() {
        modifiers_ = bytes_.pick(8);
        unsigned flags = 0;
        if (modifiers_ == 1) flags = platform::MK_SHIFT;
        if (modifiers_ == 2) flags = platform::MK_CONTROL;
        setModifiers(flags);
        return flags;
    }
    void setModifiers(unsigned flags) {
        host_.setKeyDown(platform::VK_SHIFT, flags & platform::MK_SHIFT);
        host_.setKeyDown(platform::VK_CONTROL, flags & platform::MK_CONTROL);
    }
    std::string modifierName() const { return modifiers_ == 1 ? " with Shift" : modifiers_ == 2 ? " with Ctrl" : ""; }

    testing_support::AnswerBytes bytes_;
    testing_support::ByteAnswerHost& host_;
    platform::Application& app_;
    std::string root_;
    std::string data_;
    std::vector<Command> commands_;
    std::vector<std::string> log_;
    std::map<std::string, std::string> files_;
    std::map<std::string, std::string> changed_;
    std::set<std::string> fixtures_;
    std::set<std::string> given_;
    bool savesOpenFile_ = false;
    std::string openPath_;
    std::size_t modifiers_ = 0;
    int step_ = 0;
    int lastCommand_ = 0;
};

} // namespace sequence_fuzz
