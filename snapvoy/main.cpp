// snapvoy: screen captures into picture windows and onto the clipboard.

#include <QApplication>

#include "platform/process.h"
#include "platform/qt/qt_host.h"
#include "snapvoy/app/main_form.h"
#include "snapvoy/app/picture_files.h"

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    QApplication::setApplicationName("Snapvoy");
    platform::QtHost host;
    host.setAppTitle("Snapvoy");
    host.setProgramFolder(platform::executableFolder());
    // Captures are pictures: Save As and Open start in the user's pictures folder, not where snapvoy was started.
    host.setCurrentFolder(snapvoy::pictureFolder());
    snapvoy::TMainForm form(host);
    host.setDialogOwner(&form);
    form.show();
    return QApplication::exec();
}
