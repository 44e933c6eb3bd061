/*
 * The window is built before initInstance, so it is already attached to the host while the
 * application starts. On failure the unique_ptr destroys it; otherwise runQtProgram keeps it until
 * exec returns.
 */
#include "platform/qt/qt_run.h"

#include <clocale>

#include "platform/app.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/qt_main_window.h"

namespace platform {

std::unique_ptr<QtMainWindow> startQtProgram(Application& app, QtHost& host) {
    std::setlocale(LC_NUMERIC, "C");
    auto window = std::make_unique<QtMainWindow>(app, host);
    if (!app.initInstance()) return nullptr;
    window->showFromFrame();
    return window;
}

int runQtProgram(Application& app, QtHost& host) {
    const std::unique_ptr<QtMainWindow> window = startQtProgram(app, host);
    if (!window) return 1;
    return host.exec();
}

} // namespace platform
