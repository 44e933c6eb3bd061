#pragma once

// Starting a program on the desktop. A program's main() creates the QApplication, the host and the
// application object, and hands over (commandLineFromArguments is in platform/app.h):
//
//   int main(int argc, char** argv) {
//       QApplication qt(argc, argv);
//       platform::QtHost host;
//       host.setProgramFolder(platform::executableFolder());
//       MyApp app(host);
//       app.setCommandLine(platform::commandLineFromArguments(argc, argv));
//       return platform::runQtProgram(app, host);
//   }

#include <memory>

namespace platform {

class Application;
class QtHost;
class QtMainWindow;

// Numbers in files use a decimal point (LC_NUMERIC "C", set again after Qt took the locale from the
// environment); the main window is made and given to the host; app.initInstance() runs; the window is shown
// as the main frame asks. Null when initInstance fails. The window must go before the host does.
std::unique_ptr<QtMainWindow> startQtProgram(Application& app, QtHost& host);

// startQtProgram, then the event loop until the program quits. Returns 1 when the start failed, else the
// event loop's exit code.
int runQtProgram(Application& app, QtHost& host);

} // namespace platform
