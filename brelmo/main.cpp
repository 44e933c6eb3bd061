// brelmo: aperture photometry of picture series.

#include <QApplication>

#include "brelmo/app/brelmo_app.h"
#include "platform/process.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/qt_run.h"

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    platform::QtHost host;
    // The program folder is set before runQtProgram starts the application, because initInstance
    // builds the recent-files path from it.
    host.setProgramFolder(platform::executableFolder());
    brelmo::CBrelmoApp app(host);
    app.setCommandLine(platform::commandLineFromArguments(argc, argv));
    return platform::runQtProgram(app, host);
}
