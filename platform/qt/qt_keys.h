#pragma once

// Qt key events in the terms the programs test: Windows virtual-key codes, modifier bits and the character
// that a key press types.

#include <QString>
#include <Qt>
#include <cstdint>

class QKeyEvent;

namespace platform {

class Application;

// The virtual-key code of a Qt key; keys of the numeric keypad are told apart by Qt::KeypadModifier.
// 0 for keys without a code the programs use.
unsigned windowsKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);

// The virtual-key code of a key press. The digit keys of the main keyboard and its '+' key are taken by the key,
// not by what it types: Shift+1 is the key 1 whatever the layout puts on it, the key that carries '+' is
// VK_OEM_PLUS with Shift too. `symbols` are the key's symbols without and with Shift (X keysyms), when known.
unsigned windowsKeyCode(int qtKey, Qt::KeyboardModifiers modifiers, std::uint32_t plainSymbol,
                        std::uint32_t shiftedSymbol);
unsigned windowsKeyCode(const QKeyEvent& event);

// ModShift, ModControl and ModAlt.
unsigned keyModifiers(Qt::KeyboardModifiers modifiers);

// The character a key press types: the first UTF-16 unit of the event's text when it is printable, else 0.
unsigned keyCharacter(const QString& text);

// Hands a key press to the application: its accelerators, else the active view's key-down and character.
// With Alt held (and not Ctrl, which with Alt makes AltGr) a key types no character, as on Windows, where it
// is a system key.
void deliverKeyPress(Application& app, const QKeyEvent& event);

} // namespace platform
