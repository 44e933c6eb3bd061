/*
 * Turns Qt key presses into the terms the application tests (virtual-key codes, modifier bits and
 * a typed character) and hands them to it. deliverKeyPress gets the code from windowsKeyCode,
 * which asks X for the key's symbols by its native scan code. When those symbols hold a digit or
 * '+', they decide the code; otherwise the Qt key does, with Qt::KeypadModifier sending keypad
 * keys to their own codes first. Modifiers and the character are read on their own, and a press
 * with neither a code nor a character is dropped.
 */
#include "platform/qt/qt_keys.h"

#include <QKeyEvent>

#include "platform/app.h"
#include "platform/keys.h"
#include "platform/qt/qt_x11_keyboard.h"

namespace platform {

namespace {

// Keys of the numeric keypad; with Num Lock off the digit keys arrive as the navigation keys and map below.
unsigned keypadKeyCode(int qtKey) {
    // Keypad digits follow VK_NUMPAD0 in order, so Qt::Key_7 gives VK_NUMPAD0 + 7.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return VK_NUMPAD0 + static_cast<unsigned>(qtKey - Qt::Key_0);
    switch (qtKey) {
        case Qt::Key_Plus: return VK_ADD;
        case Qt::Key_Minus: return VK_SUBTRACT;
        case Qt::Key_Asterisk: return VK_MULTIPLY;
        case Qt::Key_Slash: return VK_DIVIDE;
        case Qt::Key_Period:
        case Qt::Key_Comma: return VK_DECIMAL;
        default: return 0;
    }
}

// The key that carries a digit or '+' without or with Shift (X keysyms of ASCII characters are the characters).
unsigned keyOfSymbols(std::uint32_t plain, std::uint32_t shifted) {
    // Digits win over '+' across both symbols: a key with '+' plain and '1' shifted gives '1',
    // which is also the virtual-key code of the digit.
    for (std::uint32_t symbol : {plain, shifted})
        if (symbol >= '0' && symbol <= '9') return symbol;
    for (std::uint32_t symbol : {plain, shifted})
        if (symbol == '+') return VK_OEM_PLUS;
    return 0;
}

} // namespace

unsigned windowsKeyCode(int qtKey, Qt::KeyboardModifiers modifiers, std::uint32_t plainSymbol,
                        std::uint32_t shiftedSymbol) {
    // Keypad keys skip the symbols, so keypad digits stay VK_NUMPAD codes and are not taken as
    // main-keyboard digits.
    if (!(modifiers & Qt::KeypadModifier))
        if (unsigned code = keyOfSymbols(plainSymbol, shiftedSymbol)) return code;
    return windowsKeyCode(qtKey, modifiers);
}

unsigned windowsKeyCode(const QKeyEvent& event) {
    // A scan code of 0 gives no native key to look up, so only the Qt key and modifiers decide.
    const std::optional<KeySymbols> symbols =
        event.nativeScanCode() != 0 ? x11KeySymbols(event.nativeScanCode()) : std::nullopt;
    return symbols ? windowsKeyCode(event.key(), event.modifiers(), symbols->plain, symbols->shifted)
                   : windowsKeyCode(event.key(), event.modifiers());
}

unsigned windowsKeyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::KeypadModifier)
        if (unsigned code = keypadKeyCode(qtKey)) return code;
    // Qt's codes of letters and digits are their ASCII codes, letters in upper case as the virtual keys are.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<unsigned>(qtKey);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<unsigned>(qtKey);
    // The F keys are consecutive in both sets, so Qt::Key_F5 gives VK_F1 + 4.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return VK_F1 + static_cast<unsigned>(qtKey - Qt::Key_F1);
    switch (qtKey) {
        case Qt::Key_Backspace: return VK_BACK;
        case Qt::Key_Tab:
        // Shift+Tab arrives as Backtab; it is still VK_TAB, and Shift shows in the modifier bits.
        case Qt::Key_Backtab: return VK_TAB;
        case Qt::Key_Return:
        case Qt::Key_Enter: return VK_RETURN;
        case Qt::Key_Shift: return VK_SHIFT;
        case Qt::Key_Control: return VK_CONTROL;
        case Qt::Key_Alt: return VK_MENU;
        case Qt::Key_Escape: return VK_ESCAPE;
        case Qt::Key_Space: return VK_SPACE;
        case Qt::Key_PageUp: return VK_PRIOR;
        case Qt::Key_PageDown: return VK_NEXT;
        case Qt::Key_End: return VK_END;
        case Qt::Key_Home: return VK_HOME;
        case Qt::Key_Left: return VK_LEFT;
        case Qt::Key_Up: return VK_UP;
        case Qt::Key_Right: return VK_RIGHT;
        case Qt::Key_Down: return VK_DOWN;
        case Qt::Key_Insert: return VK_INSERT;
        case Qt::Key_Delete: return VK_DELETE;
        case Qt::Key_Plus: return VK_OEM_PLUS;
        case Qt::Key_Minus: return VK_OEM_MINUS;
        case Qt::Key_Comma: return VK_OEM_COMMA;
        case Qt::Key_Period: return VK_OEM_PERIOD;
        default: return 0;
    }
}

unsigned keyModifiers(Qt::KeyboardModifiers modifiers) {
    unsigned result = ModNone;
    if (modifiers & Qt::ShiftModifier) result |= ModShift;
    if (modifiers & Qt::ControlModifier) result |= ModControl;
    if (modifiers & Qt::AltModifier) result |= ModAlt;
    return result;
}

unsigned keyCharacter(const QString& text) {
    if (text.isEmpty()) return 0;
    const char16_t unit = text.at(0).unicode();
    // Control units and DEL type nothing: Ctrl+A whose text is 0x01 gives 0.
    return (unit < 0x20 || unit == 0x7F) ? 0 : unit;
}

void deliverKeyPress(Application& app, const QKeyEvent& event) {
    const unsigned key = windowsKeyCode(event);
    const unsigned modifiers = keyModifiers(event.modifiers());
    // Only Alt alone drops the character; with Alt and Ctrl the masked bits are both, not ModAlt,
    // so AltGr characters still arrive.
    const unsigned character = (modifiers & (ModAlt | ModControl)) == ModAlt ? 0 : keyCharacter(event.text());
    if (key == 0 && character == 0) return;
    app.keyPress(key, modifiers, character);
}

} // namespace platform
