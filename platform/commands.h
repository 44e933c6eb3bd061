#pragma once

// Menus, toolbars, accelerators and the string table as plain data, and the command targets that handle
// command ids. The application routes a command to the active view, its document, its frame, the main frame
// and itself, in that order; a command that nobody handles is disabled.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

// The framework's standard command ids.
enum StandardCommand : int {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_CLOSE = 57602,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_FILE_MRU_FILE1 = 57616,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_UNDO = 57643,
    ID_WINDOW_NEW = 57648,
    ID_WINDOW_ARRANGE = 57649,
    ID_WINDOW_CASCADE = 57650,
    ID_WINDOW_TILE_HORZ = 57651,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
    // String table entries of the framework.
    AFX_IDS_APP_TITLE = 57344,
    AFX_IDS_IDLEMESSAGE = 57345,
};

struct MenuItem {
    std::string text; // "&Datei"; a tab separates the shortcut text
    int id = 0;       // 0 for a popup or a separator
    std::vector<MenuItem> items;
    bool separator = false;

    static MenuItem command(int id, std::string text) { return {std::move(text), id, {}, false}; }
    static MenuItem popup(std::string text, std::vector<MenuItem> items) {
        return {std::move(text), 0, std::move(items), false};
    }
    static MenuItem line() { return {{}, 0, {}, true}; }
};

struct Accelerator {
    unsigned key = 0;       // virtual key code
    unsigned modifiers = 0; // ModShift, ModControl, ModAlt
    int command = 0;
};

// Toolbar entries: command ids, 0 for a separator.
using Toolbar = std::vector<int>;

struct Resources {
    std::map<int, std::vector<MenuItem>> menus; // top-level popups per menu id
    std::map<int, Toolbar> toolbars;
    std::map<int, std::vector<Accelerator>> accelerators;
    std::map<int, std::string> strings;
    // Short texts of toolbar buttons, which carry no pictures here.
    std::map<int, std::string> buttonLabels;

    std::string string(int id) const;
    // The status-bar prompt of a command: its string up to a line feed (the rest is the tooltip).
    std::string prompt(int commandId) const;
    std::optional<int> accelerator(int tableId, unsigned key, unsigned modifiers) const;
};

// What an update handler decides for a menu item or toolbar button.
struct CommandState {
    bool enabled = true;
    bool checked = false;
};

class CommandTarget {
public:
    virtual ~CommandTarget() = default;

    // Runs the handler of id; false when this target has none.
    bool runCommand(int id);
    // Fills the state of id; false when this target handles neither the command nor its update.
    bool updateCommand(int id, CommandState& state) const;
    bool handlesCommand(int id) const;

protected:
    void addCommand(int id, std::function<void()> handler);
    void addUpdate(int id, std::function<void(CommandState&)> handler);
    template <class T>
    void addCommand(int id, void (T::*handler)()) {
        T* self = static_cast<T*>(this);
        addCommand(id, [self, handler] { (self->*handler)(); });
    }
    template <class T>
    void addUpdate(int id, void (T::*handler)(CommandState&)) {
        T* self = static_cast<T*>(this);
        addUpdate(id, [self, handler](CommandState& state) { (self->*handler)(state); });
    }

private:
    struct Entry {
        std::function<void()> run;
        std::function<void(CommandState&)> update;
    };
    std::unordered_map<int, Entry> entries_;
};

// Routing over a chain of targets, first to last.
bool routeCommand(const std::vector<CommandTarget*>& chain, int id);
CommandState commandState(const std::vector<CommandTarget*>& chain, int id);

} // namespace platform
