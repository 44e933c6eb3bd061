#pragma once

// The pictures of snapvoy, drawn in code: the 24 by 24 command icons, the program icon and the pointing-hand
// cursor of the window picker.

#include <QCursor>
#include <QIcon>

namespace snapvoy {

QIcon desktopIcon();
QIcon areaIcon();
QIcon activeWindowIcon();
QIcon objectIcon();
QIcon saveIcon();
QIcon programIcon();

// A 32 by 32 pointing hand whose fingertip is the hot spot (0, 0).
QCursor pointingHandCursor();

} // namespace snapvoy
