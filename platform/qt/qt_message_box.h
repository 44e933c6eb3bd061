#pragma once

// Message boxes on the desktop. The captions of the programs are often whole sentences; a title bar that cuts
// them would hide what the box is about.

#include <QString>

class QMessageBox;

namespace platform {

// Makes the box wide enough for the caption in its title bar. A caption too long for any box the screen can
// hold is shown in the box too, above the text.
void fitCaption(QMessageBox& box, const QString& caption);

} // namespace platform
