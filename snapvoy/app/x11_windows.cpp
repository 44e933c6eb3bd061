#include "snapvoy/app/x11_windows.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "snapvoy/core/drag_geometry.h"

namespace snapvoy {

namespace {

template <typename T>
struct FreeReply {
    void operator()(T* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply<T>>;

xcb_connection_t* connection() {
    if (!onX11()) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* c) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return screen ? screen->root : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

// The window's outer rectangle (border included) in root pixels, when it is mapped and visible.
std::optional<QRect> outerRect(xcb_connection_t* c, xcb_window_t root, xcb_window_t window) {
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) return std::nullopt;
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    Reply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr));
    if (!geometry || !origin) return std::nullopt;
    const int border = geometry->border_width;
    return QRect(origin->dst_x - border, origin->dst_y - border, geometry->width + 2 * border,
                 geometry->height + 2 * border);
}

// The window the window manager reports as active; None when it reports none; nothing when the root has no
// such property (no window manager that publishes it).
std::optional<xcb_window_t> netActiveWindow(xcb_connection_t* c, xcb_window_t root) {
    static const char name[] = "_NET_ACTIVE_WINDOW";
    Reply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE) return std::nullopt;
    Reply<xcb_get_property_reply_t> property(
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!property || property->type == XCB_ATOM_NONE) return std::nullopt;
    if (property->format != 32 || xcb_get_property_value_length(property.get()) < 4) return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(property.get()));
}

} // namespace

bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

void x11RoundTrip() {
    xcb_connection_t* c = connection();
    if (!c) return;
    Reply<xcb_get_input_focus_reply_t> reply(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

std::optional<QRect> activeWindowRect() {
    xcb_connection_t* c = connection();
    if (!c) return std::nullopt;
    const xcb_window_t root = rootWindow(c);
    const std::optional<xcb_window_t> reported = netActiveWindow(c, root);
    xcb_window_t window = reported.value_or(XCB_WINDOW_NONE);
    if (!reported) {
        // Without a window manager (a bare X server) the window with the input focus is the active one. A
        // manager that reports none keeps the focus on a helper window of its own, which is not.
        Reply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        if (!focus) return std::nullopt;
        window = focus->focus;
    }
    if (window == XCB_WINDOW_NONE || window == XCB_INPUT_FOCUS_POINTER_ROOT || window == root) return std::nullopt;
    // Climb to the root's child, which holds the window manager's frame and title.
    for (int depth = 0; depth < 64; ++depth) {
        Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
        if (!tree) return std::nullopt;
        if (tree->parent == root || tree->parent == XCB_WINDOW_NONE) return outerRect(c, root, window);
        window = tree->parent;
    }
    return std::nullopt;
}

std::optional<QRect> windowAtRect(const QPoint& rootPoint) {
    xcb_connection_t* c = connection();
    if (!c) return std::nullopt;
    const xcb_window_t root = rootWindow(c);
    xcb_window_t window = root;
    // Each step finds the mapped child at the point; the last one has none.
    for (int depth = 0; depth < 64; ++depth) {
        Reply<xcb_translate_coordinates_reply_t> at(xcb_translate_coordinates_reply(
            c,
            xcb_translate_coordinates(c, root, window, static_cast<std::int16_t>(rootPoint.x()),
                                      static_cast<std::int16_t>(rootPoint.y())),
            nullptr));
        if (!at || !at->same_screen) return std::nullopt;
        if (at->child == XCB_WINDOW_NONE) break;
        window = at->child;
    }
    if (window == root) return primaryScreenRect();
    return outerRect(c, root, window);
}

std::optional<QRect> rootRect() {
    xcb_connection_t* c = connection();
    if (!c) return std::nullopt;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) return std::nullopt;
    return QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
}

QRect primaryScreenRect() {
    std::vector<ScreenInfo> screens;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        // Screen geometry is in device-independent pixels; the root counts device pixels.
        const QRect g = screen->geometry();
        const qreal ratio = screen->devicePixelRatio();
        screens.push_back({{qRound(g.x() * ratio), qRound(g.y() * ratio), qRound((g.x() + g.width()) * ratio),
                            qRound((g.y() + g.height()) * ratio)},
                           screen == primary});
    }
    const Rect r = snapvoy::primaryScreenRect(screens);
    return QRect(r.left, r.top, r.width(), r.height());
}

QImage grabRoot(const QRect& rect) {
    xcb_connection_t* c = connection();
    QScreen* screen = QGuiApplication::primaryScreen();
    const std::optional<QRect> bounds = rootRect();
    if (!c || !screen || !bounds) return {};
    const std::optional<Rect> cut = clipToBounds(
        {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()},
        {bounds->left(), bounds->top(), bounds->left() + bounds->width(), bounds->top() + bounds->height()});
    if (!cut) return {};
    // A part of the root would be named in device-independent pixels, which on a scaled screen cannot name
    // every device pixel: the whole root comes in device pixels and the part is cut from it.
    const QPixmap pixmap = screen->grabWindow(rootWindow(c));
    if (pixmap.isNull()) return {};
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    if (image.width() < cut->right || image.height() < cut->bottom) return {};
    return image.copy(cut->left, cut->top, cut->width(), cut->height());
}

} // namespace snapvoy
