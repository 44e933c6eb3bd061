/*
 * Dialog keeps a runtime copy of each control from its template (text, check, selection, items,
 * visibility, enabled) and reports each programmatic change to an observer by control id, using 0
 * for the caption. The host calls begin, which resets the result and caption and runs onInit. It
 * then passes user actions in through the user* methods, which change the state directly and
 * forward an event to onCommand. onOk validates with updateData(true) before ending the dialog.
 * DataExchange moves values between member variables and controls in either direction; the first
 * failed check shows a warning through the host and makes every later call in that pass do
 * nothing.
 */
#include "platform/dialog.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/text.h"

namespace platform {

namespace {

// The framework's own messages when a check of the data exchange fails.
constexpr const char* kEnterInteger = "Geben Sie eine ganze Zahl ein.";
constexpr const char* kEnterNumber = "Geben Sie eine Zahl ein.";
constexpr const char* kIntegerRange = "Geben Sie eine ganze Zahl zwischen %1 und %2 ein.";
constexpr const char* kNumberRange = "Geben Sie eine Zahl zwischen %1 und %2 ein.";
constexpr const char* kMaxChars = "Geben Sie nicht mehr als %1 Zeichen ein.";

// Only the first %1 and the first %2 are replaced: the integer range message with "1" and "10"
// reads "... zwischen 1 und 10 ein.".
std::string fillIn(std::string message, const std::string& first, const std::string& second = {}) {
    if (auto at = message.find("%1"); at != std::string::npos) message.replace(at, 2, first);
    if (auto at = message.find("%2"); at != std::string::npos) message.replace(at, 2, second);
    return message;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Whether only blanks follow position `at`.
bool restIsBlank(const std::string& text, std::size_t at) {
    // An empty rest counts as blank.
    for (; at < text.size(); ++at)
        if (!isBlank(text[at])) return false;
    return true;
}

} // namespace

Dialog::Dialog(DialogTemplate dialogTemplate) : template_(std::move(dialogTemplate)), caption_(template_.caption) {
    controls_.reserve(template_.controls.size());
    for (const ControlTemplate& def : template_.controls) {
        ControlState state;
        state.def = def;
        state.text = def.text;
        // The StyleHidden and StyleDisabled bits of the template set the starting visibility and
        // enabled state.
        state.visible = (def.style & StyleHidden) == 0;
        state.enabled = (def.style & StyleDisabled) == 0;
        controls_.push_back(std::move(state));
    }
}

Dialog::~Dialog() = default;

bool Dialog::onInit() {
    // Loads the controls from the members; the dialog stays open even if an exchange fails.
    updateData(false);
    return true;
}

void Dialog::exchange(DataExchange&) {}

void Dialog::onCommand(int, ControlEvent) {}

void Dialog::onTimer(int) {}

void Dialog::onOk() {
    // When validation fails the dialog stays open; the failing check has already shown its
    // message.
    if (updateData(true)) endDialog(IDOK);
}

void Dialog::onCancel() { endDialog(IDCANCEL); }

void Dialog::onPaint(int, Canvas&) {}

void Dialog::onAreaClick(int, Point) {}

void Dialog::invalidateItem(int id) {
    // Changes no state; it only tells the observer about an id that exists.
    if (find(id)) changed(id);
}

bool Dialog::updateData(bool saveAndValidate) {
    // A fresh exchange each pass, so an earlier failure does not carry over.
    DataExchange dx(*this, saveAndValidate);
    exchange(dx);
    return !dx.failed();
}

void Dialog::endDialog(int result) {
    // Only records the result; the host decides when the dialog goes away.
    ended_ = true;
    result_ = result;
}

void Dialog::setWindowText(const std::string& text) {
    caption_ = text;
    // Observer id 0 stands for the caption.
    changed(0);
}

ControlState* Dialog::find(int id) {
    // Linear scan; with duplicate ids only the first control is ever found.
    for (ControlState& c : controls_)
        if (c.def.id == id) return &c;
    return nullptr;
}

const ControlState* Dialog::control(int id) const {
    for (const ControlState& c : controls_)
        if (c.def.id == id) return &c;
    return nullptr;
}

void Dialog::changed(int id) {
    if (observer_) observer_(id);
}

std::string Dialog::itemText(int id) const {
    const ControlState* c = control(id);
    return c ? c->text : std::string();
}

void Dialog::setItemText(int id, const std::string& text) {
    // Setters ignore unknown ids and tell the observer about each change; the user* methods do
    // not.
    if (ControlState* c = find(id)) {
        c->text = text;
        changed(id);
    }
}

int Dialog::isChecked(int id) const {
    const ControlState* c = control(id);
    return c ? c->check : 0;
}

void Dialog::setChecked(int id, int check) {
    if (ControlState* c = find(id)) {
        c->check = check;
        changed(id);
    }
}

bool Dialog::isVisible(int id) const {
    const ControlState* c = control(id);
    return c && c->visible;
}

void Dialog::showItem(int id, bool visible) {
    if (ControlState* c = find(id)) {
        c->visible = visible;
        changed(id);
    }
}

bool Dialog::isEnabled(int id) const {
    const ControlState* c = control(id);
    return c && c->enabled;
}

void Dialog::enableItem(int id, bool enabled) {
    if (ControlState* c = find(id)) {
        c->enabled = enabled;
        changed(id);
    }
}

void Dialog::setItems(int id, const std::vector<std::string>& items) {
    if (ControlState* c = find(id)) {
        c->items = items;
        // New items clear the selection but keep the current text.
        c->selection = -1;
        changed(id);
    }
}

int Dialog::selection(int id) const {
    const ControlState* c = control(id);
    return c ? c->selection : -1;
}

void Dialog::setSelection(int id, int index) {
    if (ControlState* c = find(id)) {
        // An index out of range clears the selection and leaves the text alone; a valid index also
        // copies that item into the text.
        c->selection = (index >= 0 && index < static_cast<int>(c->items.size())) ? index : -1;
        if (c->selection >= 0) c->text = c->items[static_cast<std::size_t>(c->selection)];
        changed(id);
    }
}

void Dialog::setTimer(int id, int milliseconds) { host().startTimer(*this, id, milliseconds); }

void Dialog::killTimer(int id) { host().stopTimer(*this, id); }

Host& Dialog::host() const {
    // Services are available only after begin has set the host.
    if (!host_) std::abort(); // a dialog asks for services only while it runs
    return *host_;
}

void Dialog::begin(Host& host) {
    host_ = &host;
    ended_ = false;
    result_ = 0;
    // The caption is reset, so a second run starts from the template's caption.
    caption_ = template_.caption;
    onInit();
}

void Dialog::userSetText(int id, const std::string& text) {
    ControlState* c = find(id);
    // User edits to disabled or read-only controls are refused; an accepted edit is reported
    // through onCommand, not the observer.
    if (!c || !c->enabled || (c->def.style & StyleReadOnly)) return;
    c->text = text;
    onCommand(id, ControlEvent::Changed);
}

void Dialog::userClick(int id) {
    ControlState* c = find(id);
    if (!c || !c->enabled || !c->visible) return;
    // OK and Cancel go to onOk and onCancel and never reach onCommand.
    if (id == IDOK) {
        onOk();
        return;
    }
    if (id == IDCANCEL) {
        onCancel();
        return;
    }
    if (c->def.kind == ControlKind::CheckBox) {
        // Toggles between 0 and 1; any other nonzero value becomes 0.
        c->check = c->check ? 0 : 1;
    } else if (c->def.kind == ControlKind::RadioButton) {
        // Select this button and clear the others of its group.
        std::size_t at = static_cast<std::size_t>(c - controls_.data());
        std::size_t first = at;
        // Walks back until a button with StyleGroup or a control that is not a radio button. For
        // radios A (group), B and C, clicking C moves first from 2 to 0.
        while (first > 0 && !(controls_[first].def.style & StyleGroup) &&
               controls_[first - 1].def.kind == ControlKind::RadioButton)
            --first;
        // The walk forward ends at the next group start or the first control that is not a radio
        // button.
        for (std::size_t i = first; i < controls_.size() && controls_[i].def.kind == ControlKind::RadioButton; ++i) {
            if (i > first && (controls_[i].def.style & StyleGroup)) break;
            controls_[i].check = (i == at) ? 1 : 0;
            // Other buttons of the group are reported to the observer; the clicked one reaches the
            // handler through onCommand.
            if (i != at) changed(controls_[i].def.id);
        }
    }
    onCommand(id, ControlEvent::Clicked);
}

void Dialog::userLeave(int id) {
    if (find(id)) onCommand(id, ControlEvent::LostFocus);
}

void Dialog::userSelect(int id, int index) {
    ControlState* c = find(id);
    // Out-of-range indices are ignored; a valid pick sets both selection and text without telling
    // the observer.
    if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return;
    c->selection = index;
    c->text = c->items[static_cast<std::size_t>(index)];
    onCommand(id, ControlEvent::SelectionChanged);
}

void Dialog::userClickAt(int id, Point point) {
    const ControlState* c = find(id);
    // Only enabled, visible drawing areas take clicks.
    if (!c || c->def.kind != ControlKind::DrawingArea || !c->enabled || !c->visible) return;
    onAreaClick(id, point);
}

// ---- data exchange ----

void DataExchange::fail(const std::string& message) {
    // failed_ is set before the message box, so every later exchange in this pass returns at once.
    failed_ = true;
    dialog_.host().messageBox(message, {}, Buttons::Ok, Icon::Warning);
}

bool DataExchange::parseInt(int id, int& value) {
    const std::string text = dialog_.itemText(id);
    std::size_t at = 0;
    while (at < text.size() && isBlank(text[at])) ++at;
    const char* begin = text.c_str() + at;
    char* end = nullptr;
    long parsed = std::strtol(begin, &end, 10);
    // Fails on no digits, on anything but blanks after them, or on a value outside 32 bits: " 42 "
    // gives 42, while "4x" and "" fail.
    if (end == begin || !restIsBlank(text, static_cast<std::size_t>(end - text.c_str())) || parsed < INT32_MIN ||
        parsed > INT32_MAX) {
        fail(kEnterInteger);
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

// A number beyond what the field holds (such as 1e39 for a float, which would become infinity), infinity itself
// and "not a number" are refused like any other text that is no number.
bool DataExchange::parseReal(int id, double& value, double largest) {
    const std::string text = dialog_.itemText(id);
    std::string_view rest = text;
    double parsed = 0;
    // The test is written as !(x <= largest) so that NaN, which compares false with everything,
    // fails it; what scanDouble leaves in rest must be blanks only.
    if (!scanDouble(rest, parsed) || !restIsBlank(std::string(rest), 0) || !(std::fabs(parsed) <= largest)) {
        fail(kEnterNumber);
        return false;
    }
    value = parsed;
    return true;
}

void DataExchange::text(int id, std::string& value, int maxChars) {
    if (failed_) return;
    if (!saving_) {
        dialog_.setItemText(id, value);
        return;
    }
    std::string entered = dialog_.itemText(id);
    // The limit counts bytes of the text; 0 or a negative value means no limit.
    if (maxChars > 0 && static_cast<int>(entered.size()) > maxChars) {
        fail(fillIn(kMaxChars, std::to_string(maxChars)));
        return;
    }
    value = std::move(entered);
}

void DataExchange::text(int id, char* buffer, int bufferSize) {
    // A buffer size of 0 or less skips both loading and saving.
    if (failed_ || bufferSize <= 0) return;
    if (!saving_) {
        // strnlen keeps the read inside the buffer when it holds no terminator.
        dialog_.setItemText(id, std::string(buffer, strnlen(buffer, static_cast<std::size_t>(bufferSize))));
        return;
    }
    copyText(buffer, static_cast<std::size_t>(bufferSize), dialog_.itemText(id));
}

void DataExchange::number(int id, int& value) {
    if (failed_) return;
    if (!saving_) {
        dialog_.setItemText(id, std::to_string(value));
        return;
    }
    parseInt(id, value);
}

void DataExchange::number(int id, int& value, int min, int max) {
    if (failed_) return;
    if (!saving_) {
        // Loading ignores the range and shows the value as it is.
        number(id, value);
        return;
    }
    int parsed = 0;
    // A parse failure has already shown its own message.
    if (!parseInt(id, parsed)) return;
    if (parsed < min || parsed > max) {
        fail(fillIn(kIntegerRange, std::to_string(min), std::to_string(max)));
        return;
    }
    value = parsed;
}

void DataExchange::number(int id, float& value) {
    if (failed_) return;
    if (!saving_) {
        // FLT_DIG significant digits are written.
        dialog_.setItemText(id, format("%.*g", FLT_DIG, static_cast<double>(value)));
        return;
    }
    double parsed = 0;
    if (parseReal(id, parsed, FLT_MAX)) value = static_cast<float>(parsed);
}

void DataExchange::number(int id, float& value, float min, float max) {
    if (failed_) return;
    if (!saving_) {
        number(id, value);
        return;
    }
    double parsed = 0;
    if (!parseReal(id, parsed, FLT_MAX)) return;
    // The range is checked after narrowing to float, so the check sees the value that will be
    // stored.
    const float entered = static_cast<float>(parsed);
    if (entered < min || entered > max) {
        fail(fillIn(kNumberRange, format("%.*g", FLT_DIG, static_cast<double>(min)),
                    format("%.*g", FLT_DIG, static_cast<double>(max))));
        return;
    }
    value = entered;
}

void DataExchange::number(int id, double& value) {
    if (failed_) return;
    if (!saving_) {
        dialog_.setItemText(id, format("%.*g", DBL_DIG, value));
        return;
    }
    parseReal(id, value, DBL_MAX);
}

void DataExchange::number(int id, double& value, double min, double max) {
    if (failed_) return;
    if (!saving_) {
        number(id, value);
        return;
    }
    double parsed = 0;
    if (!parseReal(id, parsed, DBL_MAX)) return;
    if (parsed < min || parsed > max) {
        fail(fillIn(kNumberRange, format("%.*g", DBL_DIG, min), format("%.*g", DBL_DIG, max)));
        return;
    }
    value = parsed;
}

void DataExchange::check(int id, int& value) {
    if (failed_) return;
    // The raw check value is stored, so a third state stays distinct from 1.
    if (saving_)
        value = dialog_.isChecked(id);
    else
        dialog_.setChecked(id, value);
}

// id names the first button of the group and value is a zero-based index within it; saving yields
// -1 when no button is checked.
void DataExchange::radio(int id, int& value) {
    if (failed_) return;
    const auto& controls = dialog_.controls();
    std::size_t first = 0;
    while (first < controls.size() && controls[first].def.id != id) ++first;
    // An unknown id leaves value untouched in both directions.
    if (first == controls.size()) return;
    int index = 0;
    int found = -1;
    for (std::size_t i = first; i < controls.size() && controls[i].def.kind == ControlKind::RadioButton; ++i, ++index) {
        if (i > first && (controls[i].def.style & StyleGroup)) break;
        if (saving_) {
            // If more than one button is checked, the last one wins.
            if (controls[i].check) found = index;
        } else {
            dialog_.setChecked(controls[i].def.id, index == value ? 1 : 0);
        }
    }
    if (saving_) value = found;
}

} // namespace platform
