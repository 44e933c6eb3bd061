/*
 * Queries the X server over Qt's own xcb connection, obtained through the native X11 interface.
 * Each query sends one request and waits for its reply. The reply is allocated by xcb and released
 * here with free().
 */
#include "platform/qt/qt_x11_keyboard.h"

#include <QGuiApplication>
#include <cstdlib>
#include <xcb/xcb.h>

namespace platform {

namespace {

// The lights of the lock keys, as X servers number them (light 1 is bit 0).
constexpr std::uint32_t kCapsLight = 1u << 0;
constexpr std::uint32_t kNumLight = 1u << 1;
constexpr std::uint32_t kScrollLight = 1u << 2;

xcb_connection_t* connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

std::optional<KeySymbols> x11KeySymbols(unsigned keycode) {
    xcb_connection_t* x = connection();
    // X key codes run from 8 to 255; outside that range, or without an X connection, there is no
    // answer.
    if (!x || keycode < 8 || keycode > 255) return std::nullopt;
    xcb_get_keyboard_mapping_reply_t* reply =
        xcb_get_keyboard_mapping_reply(x, xcb_get_keyboard_mapping(x, static_cast<xcb_keycode_t>(keycode), 1), nullptr);
    if (!reply) return std::nullopt;
    const int perKey = reply->keysyms_per_keycode;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply);
    const int count = xcb_get_keyboard_mapping_keysyms_length(reply);
    KeySymbols result;
    // The reply lists keysyms_per_keycode symbols for the one key asked. The first two columns are
    // the plain and the shifted symbol, and a missing one stays 0.
    if (perKey > 0 && count > 0) result.plain = symbols[0];
    if (perKey > 1 && count > 1) result.shifted = symbols[1];
    std::free(reply);
    return result;
}

std::optional<LockKeys> x11LockKeys() {
    xcb_connection_t* x = connection();
    if (!x) return std::nullopt;
    xcb_get_keyboard_control_reply_t* reply = xcb_get_keyboard_control_reply(x, xcb_get_keyboard_control(x), nullptr);
    if (!reply) return std::nullopt;
    const std::uint32_t lights = reply->led_mask;
    std::free(reply);
    return LockKeys{(lights & kCapsLight) != 0, (lights & kNumLight) != 0, (lights & kScrollLight) != 0};
}

} // namespace platform
