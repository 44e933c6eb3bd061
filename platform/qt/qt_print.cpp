/*
 * Connects views to Qt printing. printView runs either the preview dialog, which has drawPage
 * repaint the page whenever it asks, or the print dialog followed by printPageOn. printPageOn
 * opens a painter on the printer and has drawPage hand the view a canvas at the printer's
 * resolution. The outcome is Printed, Cancelled or Failed with a message.
 */
#include "platform/qt/qt_print.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "platform/qt/qt_canvas.h"
#include "platform/view.h"

namespace platform {

namespace {

// The view's metric mapping follows the printer's resolution, so that a tenth of a millimetre on paper is one.
void drawPage(View& view, QPainter& painter, int resolution) {
    QtCanvas canvas(painter);
    canvas.setDpi(resolution);
    view.printPage(canvas);
}

} // namespace

PrintOutcome printPageOn(View& view, QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        // Names the output file when printing to a file, otherwise the printer, for the failure
        // message.
        const QString target = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
        return {PrintOutcome::Kind::Failed, "der Drucker " + target.toStdString() + " lässt sich nicht öffnen."};
    }
    drawPage(view, painter, printer.resolution());
    // end() finishes the job; a false return is reported as a page left unfinished.
    if (!painter.end()) return {PrintOutcome::Kind::Failed, "die Seite wurde nicht fertig gedruckt."};
    return {PrintOutcome::Kind::Printed, {}};
}

PrintOutcome printView(View& view, QPrinter& printer, bool preview, QWidget* parent) {
    if (preview) {
        QPrintPreviewDialog dialog(&printer, parent);
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&view](QPrinter* target) {
            QPainter painter(target);
            drawPage(view, painter, target->resolution());
        });
        return dialog.exec() == QDialog::Accepted ? PrintOutcome{PrintOutcome::Kind::Printed, {}}
                                                  : PrintOutcome{PrintOutcome::Kind::Cancelled, {}};
    }
    QPrintDialog dialog(&printer, parent);
    // Only one page is ever drawn, so the dialog offers no selection and no page range.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted) return {PrintOutcome::Kind::Cancelled, {}};
    return printPageOn(view, printer);
}

void runPageSetup(QPrinter& printer, QWidget* parent) {
    QPageSetupDialog dialog(&printer, parent);
    dialog.exec();
}

} // namespace platform
