// orvane: light-curve analysis of variable stars.

#include <QApplication>

#include "orvane/app/period_app.h"
#include "platform/process.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/qt_run.h"

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    platform::QtHost host;
    // The host learns the program folder before the app is built on it, and the command line
    // reaches the app before the run starts.
    host.setProgramFolder(platform::executableFolder());
    orvane::CPeriodApp app(host);
    app.setCommandLine(platform::commandLineFromArguments(argc, argv));
    return platform::runQtProgram(app, host);
}
