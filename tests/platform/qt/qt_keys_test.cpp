/*
 * Checks the mapping from Qt key codes and modifier flags to Windows virtual-key codes, from Qt
 * modifier flags to the library's modifier bits, and from typed text to a single character code.
 * windowsKeyCode is tested in two forms. One takes only the key and its modifiers. The other also
 * takes the symbols the active layout puts on the key without and with Shift, and these symbols
 * decide the code for digit and '+' keys. Each table row is checked on its own, and a failing row
 * names its key or description so the rest still run.
 */
#include "platform/qt/qt_keys.h"

#include <gtest/gtest.h>

#include "platform/keys.h"

namespace {

using namespace platform;

// The keypad modifier changes the code: digits become VK_NUMPAD0 plus the digit, and '+', '-',
// '*', '/' and ',' become the keypad operator codes. Shift does not change a letter, so Shift+Z
// still gives 'Z', and Shift+Backtab gives VK_TAB. Keys with no mapping, such as Key_Adiaeresis
// and a plain slash, must give 0.
TEST(QtKeys, QtKeysMapToWindowsVirtualKeys) {
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        unsigned expected;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier, keypad = Qt::KeypadModifier;
    const Case cases[] = {
        {Qt::Key_A, none, 'A'},
        {Qt::Key_Z, Qt::ShiftModifier, 'Z'},
        {Qt::Key_0, none, '0'},
        {Qt::Key_9, none, '9'},
        {Qt::Key_0, keypad, VK_NUMPAD0},
        {Qt::Key_7, keypad, VK_NUMPAD0 + 7},
        {Qt::Key_F1, none, VK_F1},
        {Qt::Key_F6, Qt::ShiftModifier, VK_F6},
        {Qt::Key_F12, none, VK_F12},
        {Qt::Key_Escape, none, VK_ESCAPE},
        {Qt::Key_Space, none, VK_SPACE},
        {Qt::Key_Return, none, VK_RETURN},
        {Qt::Key_Enter, keypad, VK_RETURN},
        {Qt::Key_Backspace, Qt::AltModifier, VK_BACK},
        {Qt::Key_Tab, none, VK_TAB},
        {Qt::Key_Backtab, Qt::ShiftModifier, VK_TAB},
        {Qt::Key_Left, none, VK_LEFT},
        {Qt::Key_Up, none, VK_UP},
        {Qt::Key_Right, none, VK_RIGHT},
        {Qt::Key_Down, none, VK_DOWN},
        {Qt::Key_Home, none, VK_HOME},
        {Qt::Key_End, keypad, VK_END}, // keypad with Num Lock off
        {Qt::Key_PageUp, none, VK_PRIOR},
        {Qt::Key_PageDown, none, VK_NEXT},
        {Qt::Key_Insert, none, VK_INSERT},
        {Qt::Key_Delete, none, VK_DELETE},
        {Qt::Key_Plus, none, VK_OEM_PLUS},
        {Qt::Key_Minus, none, VK_OEM_MINUS},
        {Qt::Key_Comma, none, VK_OEM_COMMA},
        {Qt::Key_Period, none, VK_OEM_PERIOD},
        {Qt::Key_Plus, keypad, VK_ADD},
        {Qt::Key_Minus, keypad, VK_SUBTRACT},
        {Qt::Key_Asterisk, keypad, VK_MULTIPLY},
        {Qt::Key_Slash, keypad, VK_DIVIDE},
        {Qt::Key_Comma, keypad, VK_DECIMAL},
        {Qt::Key_Shift, Qt::ShiftModifier, VK_SHIFT},
        {Qt::Key_Control, Qt::ControlModifier, VK_CONTROL},
        {Qt::Key_Alt, Qt::AltModifier, VK_MENU},
        {Qt::Key_Adiaeresis, none, 0},
        {Qt::Key_Slash, none, 0},
    };
    // The key is streamed in hex so a failing row can be matched against Qt's key enum values.
    for (const Case& c : cases)
        EXPECT_EQ(windowsKeyCode(c.qtKey, c.modifiers), c.expected) << "Qt key 0x" << std::hex << c.qtKey;
}

// The digit keys and the '+' key count by what the key carries, not by what it types with Shift in a layout.
TEST(QtKeys, DigitAndPlusKeysAreTakenByTheKeyWhateverTheLayoutTypes) {
    // plain and shifted are the symbols the layout gives for the physical key without and with
    // Shift; expected is the virtual-key code that key should produce.
    struct Case {
        const char* what;
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        std::uint32_t plain, shifted;
        unsigned expected;
    };
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    // Symbols the keypad keys report, in the same numbering as the plain and shifted fields.
    constexpr std::uint32_t kKeypadOne = 0xffb1, kKeypadAdd = 0xffab;
    // Traced rows: US Shift+1 arrives as Key_Exclam with plain '1', so the result is '1'. On
    // AZERTY the unshifted key types '&' but its shifted symbol is '1', so the result is still
    // '1'. On the Swiss layout Shift+'+' comes from the key whose plain symbol is '1', so the
    // result is '1' and not VK_OEM_PLUS. With both symbols 0, Key_Exclam alone gives 0.
    const Case cases[] = {
        {"Shift+1, US", Qt::Key_Exclam, shift, '1', '!', '1'},
        {"Shift+3, German", Qt::Key_section, shift, '3', 0xa7, '3'},
        {"1 on AZERTY", Qt::Key_Ampersand, Qt::NoModifier, '&', '1', '1'},
        {"'+', German", Qt::Key_Plus, Qt::NoModifier, '+', '*', VK_OEM_PLUS},
        {"Shift+'+', German", Qt::Key_Asterisk, shift, '+', '*', VK_OEM_PLUS},
        {"Shift+'=', US", Qt::Key_Plus, shift, '=', '+', VK_OEM_PLUS},
        {"Shift+'+', Swiss 1", Qt::Key_Plus, shift, '1', '+', '1'},
        {"a letter", Qt::Key_Q, Qt::NoModifier, 'q', 'Q', 'Q'},
        {"the keypad", Qt::Key_1, Qt::KeypadModifier, kKeypadOne, '1', VK_NUMPAD0 + 1},
        {"the keypad's +", Qt::Key_Plus, Qt::KeypadModifier, kKeypadAdd, kKeypadAdd, VK_ADD},
        {"no symbols known", Qt::Key_Exclam, shift, 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(windowsKeyCode(c.qtKey, c.modifiers, c.plain, c.shifted), c.expected) << c.what;
}

// keyModifiers drops the keypad flag and keeps only Shift, Control and Alt. keyCharacter returns
// the code point of printable text, so 'ä' gives 0xE4. It returns 0 for empty text and for control
// characters, which cover Return, Escape, the 0x03 that Ctrl+C types, and DEL.
TEST(QtKeys, ModifiersAndTypedCharacters) {
    EXPECT_EQ(keyModifiers(Qt::NoModifier), ModNone);
    EXPECT_EQ(keyModifiers(Qt::ShiftModifier | Qt::KeypadModifier), ModShift);
    EXPECT_EQ(keyModifiers(Qt::ControlModifier | Qt::AltModifier), ModControl | ModAlt);

    EXPECT_EQ(keyCharacter("f"), 'f');
    EXPECT_EQ(keyCharacter("F"), 'F');
    EXPECT_EQ(keyCharacter(" "), ' ');
    EXPECT_EQ(keyCharacter("+"), '+');
    EXPECT_EQ(keyCharacter(QString::fromUtf8("ä")), 0xE4u);
    EXPECT_EQ(keyCharacter(""), 0u);
    EXPECT_EQ(keyCharacter("\r"), 0u);
    EXPECT_EQ(keyCharacter("\x1b"), 0u);
    EXPECT_EQ(keyCharacter("\x03"), 0u) << "Ctrl+C";
    EXPECT_EQ(keyCharacter("\x7f"), 0u);
}

} // namespace
