#pragma once

// Dialogs: a template like a dialog resource (controls at dialog-unit positions), the state of every control,
// data exchange between controls and members with the framework's range checks, and the events a dialog class
// overrides. The hosts show a dialog (Qt) or drive it by control id (script).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/host.h"

namespace platform {

class Canvas;

// A drawing area is a static control that the dialog paints itself (onPaint) and that reports left clicks
// (onAreaClick), both in pixels from the area's upper left corner.
enum class ControlKind {
    Static,
    Edit,
    MultiLineEdit,
    CheckBox,
    RadioButton,
    PushButton,
    ComboBox,
    ListBox,
    GroupBox,
    DrawingArea
};

enum ControlStyle : unsigned {
    StyleNone = 0,
    StyleReadOnly = 1u << 0,
    StyleDisabled = 1u << 1,
    StyleHidden = 1u << 2,
    StyleDefaultButton = 1u << 3,
    StyleBorder = 1u << 4,
    StyleAutoHScroll = 1u << 5,
    StyleGroup = 1u << 6, // starts a group of radio buttons
};

struct ControlTemplate {
    int id = 0;
    ControlKind kind = ControlKind::Static;
    Rect rect; // dialog units: left, top, right, bottom
    std::string text;
    unsigned style = StyleNone;
};

// Builds the rectangle of a control from position and size, as resources give them.
inline Rect dialogRect(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }

struct DialogTemplate {
    int id = 0;
    std::string caption;
    Size size; // dialog units
    std::string fontName = "MS Shell Dlg";
    int fontSize = 8;
    std::vector<ControlTemplate> controls;
};

enum class ControlEvent { Clicked, Changed, LostFocus, SelectionChanged };

// The live state of one control.
struct ControlState {
    ControlTemplate def;
    std::string text;
    int check = 0; // check boxes and radio buttons: 0 clear, 1 set
    bool visible = true;
    bool enabled = true;
    std::vector<std::string> items; // combo and list boxes
    int selection = -1;
};

class DataExchange;

class Dialog : public TimerTarget {
public:
    explicit Dialog(DialogTemplate dialogTemplate);
    ~Dialog() override;
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    const DialogTemplate& dialogTemplate() const { return template_; }
    int id() const { return template_.id; }

    // Overridables. The base onInit fills the controls from the members.
    virtual bool onInit();
    virtual void exchange(DataExchange& dx);
    virtual void onCommand(int id, ControlEvent event);
    void onTimer(int id) override;
    virtual void onOk();     // base: take the values over; close with IDOK when every check passed
    virtual void onCancel(); // base: close with IDCANCEL
    // Drawing areas: paint the area `id` on a canvas in pixels (the host has filled it with the dialog's
    // background), and take a left click at `point` inside it.
    virtual void onPaint(int id, Canvas& canvas);
    virtual void onAreaClick(int id, Point point);

    // Services for the dialog classes.
    bool updateData(bool saveAndValidate = true);
    void endDialog(int result);
    const std::string& windowText() const { return caption_; }
    // Where the dialog's window is placed on the screen (its upper left corner, screen pixels), for a dialog
    // that is shown from now on; none: the host places it.
    void setPosition(Point screen) { position_ = screen; }
    std::optional<Point> position() const { return position_; }
    void setWindowText(const std::string& text);
    std::string itemText(int id) const;
    void setItemText(int id, const std::string& text);
    int isChecked(int id) const;
    void setChecked(int id, int check);
    bool isVisible(int id) const;
    void showItem(int id, bool visible);
    bool isEnabled(int id) const;
    void enableItem(int id, bool enabled);
    void setItems(int id, const std::vector<std::string>& items);
    int selection(int id) const;
    void setSelection(int id, int index);
    // Asks the host to paint the drawing area `id` again.
    void invalidateItem(int id);
    void setTimer(int id, int milliseconds);
    void killTimer(int id);
    Host& host() const;

    // Driver side, used by the hosts: start, the user's actions, and the outcome.
    void begin(Host& host);
    bool ended() const { return ended_; }
    int result() const { return result_; }
    void userSetText(int id, const std::string& text); // typing: sets the text, then a change event
    void userClick(int id);                            // check boxes toggle, radio buttons select, OK and Cancel run
    void userLeave(int id);                            // focus lost
    void userSelect(int id, int index);                // combo or list selection
    void userClickAt(int id, Point point);             // left click in a drawing area, in its pixels
    const std::vector<ControlState>& controls() const { return controls_; }
    const ControlState* control(int id) const;
    // Called whenever code changes a control or the caption, so that a shown dialog can refresh (0 = caption).
    void setObserver(std::function<void(int id)> observer) { observer_ = std::move(observer); }

private:
    ControlState* find(int id);
    void changed(int id);

    DialogTemplate template_;
    std::vector<ControlState> controls_;
    std::string caption_;
    std::optional<Point> position_;
    Host* host_ = nullptr;
    bool ended_ = false;
    int result_ = 0;
    std::function<void(int)> observer_;
};

// Moves values between controls and members. Loading (saving() false) writes members into controls; saving
// parses the controls, checks ranges and lengths, and on the first failure shows the framework's message and
// stops: later calls do nothing, and updateData returns false.
class DataExchange {
public:
    DataExchange(Dialog& dialog, bool saving) : dialog_(dialog), saving_(saving) {}

    bool saving() const { return saving_; }
    bool failed() const { return failed_; }

    void text(int id, std::string& value, int maxChars = 0);
    void text(int id, char* buffer, int bufferSize); // at most bufferSize - 1 characters
    void number(int id, int& value);
    void number(int id, int& value, int min, int max);
    void number(int id, float& value);
    void number(int id, float& value, float min, float max);
    void number(int id, double& value);
    void number(int id, double& value, double min, double max);
    void check(int id, int& value);
    // The index of the set button in the group that starts with id; -1 for none.
    void radio(int id, int& value);

private:
    void fail(const std::string& message);
    bool parseInt(int id, int& value);
    bool parseReal(int id, double& value, double largest);

    Dialog& dialog_;
    bool saving_;
    bool failed_ = false;
};

} // namespace platform
