#pragma once

// The keyboard of an X server, asked through xcb: what a key carries whatever the layout makes of it, and the
// lock keys. Each answer is empty when the program does not run on an X server.

#include <cstdint>
#include <optional>

namespace platform {

// The symbols of a key (its X key code) without and with Shift, in the first group of the keyboard map.
struct KeySymbols {
    std::uint32_t plain = 0;
    std::uint32_t shifted = 0;
};
std::optional<KeySymbols> x11KeySymbols(unsigned keycode);

struct LockKeys {
    bool caps = false;
    bool num = false;
    bool scroll = false;
    friend bool operator==(const LockKeys&, const LockKeys&) = default;
};
// From the keyboard's lights, which the server keeps as the locks go on and off.
std::optional<LockKeys> x11LockKeys();

} // namespace platform
