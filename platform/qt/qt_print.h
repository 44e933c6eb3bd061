#pragma once

// Printing a view through Qt's print support: the print dialog or the preview window, and the page setup.

#include "platform/host.h"

class QPrinter;
class QWidget;

namespace platform {

class View;

// Prints one page of the view (View::printPage) after the print dialog, or shows it in the preview window,
// whose print button prints it as well.
PrintOutcome printView(View& view, QPrinter& printer, bool preview, QWidget* parent);

// Draws the view's page on the printer as it is set up, without a dialog.
PrintOutcome printPageOn(View& view, QPrinter& printer);

void runPageSetup(QPrinter& printer, QWidget* parent);

} // namespace platform
