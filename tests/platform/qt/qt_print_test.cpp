// Printing a view through Qt's print support, into a PDF file as the print dialog's output-file mode writes it,
// read back with poppler's tools: the page holds the view's drawing at its true size, and the preview window
// draws the same page.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>
#include <functional>
#include <string>

#include "platform/files.h"
#include "platform/process.h"
#include "platform/qt/qt_host.h"
#include "platform/view.h"
#include "tests/support/qt/dialog_layout.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace platform;

// A black square of 5 cm, 1 cm from the page's corner, and a line of text that only a printed page carries.
class SquareView : public View {
public:
    void onBeginPrinting(Canvas&) override { printing = true; }
    void onEndPrinting(Canvas&) override { printing = false; }
    void onDraw(Canvas& canvas) override {
        canvas.setMapMode(MapMode::LoMetric);
        Brush black;
        black.color = rgb(0, 0, 0);
        canvas.selectBrush(black);
        canvas.rectangle(100, -100, 600, -600);
        if (printing) canvas.textOut(0, -700, "Seite eins");
        ++draws;
        drewPrinting = drewPrinting || printing;
    }
    bool printing = false;
    bool drewPrinting = false;
    int draws = 0;
};

// Runs `act` on the modal dialog that the next call shows.
void onNextDialog(std::function<void(QWidget&)> act) {
    QTimer::singleShot(0, [act] {
        QWidget* shown = QApplication::activeModalWidget();
        ASSERT_TRUE(shown);
        act(*shown);
    });
}

std::string run(const std::string& program, const std::vector<std::string>& arguments, const std::string& output) {
    const ProcessResult result = startProcess(program, arguments, true, {}, {output, {}, 30000});
    EXPECT_TRUE(result.started && result.exitCode == 0) << program;
    return readWholeFile(output).value_or("");
}

} // namespace

TEST(QtPrinting, APrintedPageHoldsTheViewAtItsTrueSize) {
    testing_support::ScratchFolder folder;
    QtHost host;
    SquareView view;
    const std::string pdf = folder.file("page.pdf");
    host.printer().setOutputFormat(QPrinter::PdfFormat);
    host.printer().setOutputFileName(QString::fromStdString(pdf));
    host.printer().setPageSize(QPageSize(QPageSize::A4));

    bool askedToPrint = false;
    onNextDialog([&](QWidget& shown) {
        askedToPrint = qobject_cast<QPrintDialog*>(&shown) != nullptr;
        static_cast<QDialog&>(shown).accept();
    });
    EXPECT_EQ(host.print(view, false).kind, PrintOutcome::Kind::Printed);
    EXPECT_TRUE(askedToPrint);
    EXPECT_FALSE(view.printing);

    EXPECT_NE(run("pdftotext", {pdf, "-"}, folder.file("page.txt")).find("Seite eins"), std::string::npos);
    // At 50 dots per inch: inside the square black, beside it white, both measured from the printable corner.
    run("pdftoppm", {"-r", "50", "-png", "-singlefile", pdf, folder.file("page")}, folder.file("pdftoppm.txt"));
    const QImage page(QString::fromStdString(folder.file("page.png")));
    ASSERT_FALSE(page.isNull());
    const QRectF printable = host.printer().pageLayout().paintRect(QPageLayout::Millimeter);
    auto dotAt = [&](double mmRight, double mmDown) {
        return page.pixel(static_cast<int>((printable.left() + mmRight) * 50 / 25.4),
                          static_cast<int>((printable.top() + mmDown) * 50 / 25.4)) &
               0xffffff;
    };
    EXPECT_EQ(dotAt(12, 12), 0u);
    EXPECT_EQ(dotAt(58, 58), 0u);
    EXPECT_EQ(dotAt(62, 35), 0xffffffu);
    EXPECT_EQ(dotAt(35, 62), 0xffffffu);
}

TEST(QtPrinting, APrinterThatCannotBeOpenedIsAFailureWithItsCause) {
    QtHost host;
    SquareView view;
    host.printer().setOutputFormat(QPrinter::PdfFormat);
    host.printer().setOutputFileName("/nonexistent-folder/page.pdf");
    onNextDialog([](QWidget& shown) { static_cast<QDialog&>(shown).accept(); });
    const PrintOutcome outcome = host.print(view, false);
    EXPECT_EQ(outcome.kind, PrintOutcome::Kind::Failed);
    EXPECT_NE(outcome.cause.find("page.pdf"), std::string::npos);
}

TEST(QtPrinting, ThePreviewDrawsThePrintedPageAndCancellingPrintsNothing) {
    QtHost host;
    SquareView view;
    bool preview = false;
    onNextDialog([&](QWidget& shown) {
        preview = qobject_cast<QPrintPreviewDialog*>(&shown) != nullptr;
        testing_support::SaveShot(shown, "PLATFORM_SHOTS", "print_preview");
        static_cast<QDialog&>(shown).reject();
    });
    EXPECT_EQ(host.print(view, true).kind, PrintOutcome::Kind::Cancelled);
    EXPECT_TRUE(preview);
    EXPECT_TRUE(view.drewPrinting);
    EXPECT_FALSE(view.printing);
}

TEST(QtPrinting, PrinterSetupShowsThePageSetup) {
    QtHost host;
    bool pageSetup = false;
    onNextDialog([&](QWidget& shown) {
        pageSetup = qobject_cast<QPageSetupDialog*>(&shown) != nullptr;
        static_cast<QDialog&>(shown).reject();
    });
    host.printerSetup();
    EXPECT_TRUE(pageSetup);
}
