#include "platform/qt/qt_file_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "platform/files.h"
#include "platform/qt/qt_host.h"
#include "tests/support/scratch_folder.h"

namespace {

TEST(QtFileDialog, FrameworkFiltersBecomeQtFilters) {
    const std::pair<std::string, std::string> cases[] = {
        {"Text (*.txt)|*.txt|All Files (*.*)|*.*||", "Text (*.txt);;All Files (*)"},
        {"Ergebnis|result*.txt||", "Ergebnis (result*.txt)"},
        {"FITS (*.fit;*.fits)|*.fit; *.fits||", "FITS (*.fit *.fits)"},
        {"Bilder (Kamera)|*.cr2||", "Bilder (Kamera) (*.cr2)"}, // a parenthesis without patterns stays
        {"Alle Dateien (*.*)|*.*||", "Alle Dateien (*)"},
        {"Text (*.txt)|*.txt", "Text (*.txt)"},               // without the closing bars
        {"Text (*.txt)|*.txt||Ignored|*.x|", "Text (*.txt)"}, // the list ends at the empty description
        {"Text (*.txt)|", ""},                                // a description without patterns
        {"", ""},
        {"|||", ""},
    };
    for (const auto& [framework, qt] : cases)
        EXPECT_EQ(platform::qtFileFilter(framework).toStdString(), qt) << framework;
}

TEST(QtFileDialog, AWildcardInitialNameFiltersTheList) {
    EXPECT_EQ(platform::qtFileFilter(platform::initialNameFilter("*.csv")).toStdString(), "*.csv (*.csv)");
    EXPECT_EQ(platform::qtFileFilter(platform::initialNameFilter("*.*")).toStdString(), "*.* (*)");
    EXPECT_EQ(platform::initialNameFilter("Result.txt"), "");
    EXPECT_EQ(platform::initialNameFilter(""), "");
}

TEST(QtFileDialog, DefaultExtensionOnlyForNamesWithoutOne) {
    using platform::withDefaultExtension;
    EXPECT_EQ(withDefaultExtension("/data/result", "txt"), "/data/result.txt");
    EXPECT_EQ(withDefaultExtension("/data/result", ".txt"), "/data/result.txt");
    EXPECT_EQ(withDefaultExtension("/data/result.csv", "txt"), "/data/result.csv");
    EXPECT_EQ(withDefaultExtension("/data.d/result", "txt"), "/data.d/result.txt") << "a dot in a folder is none";
    EXPECT_EQ(withDefaultExtension("/data/result", ""), "/data/result");
    EXPECT_EQ(withDefaultExtension("/data/", "txt"), "/data/");
    EXPECT_EQ(withDefaultExtension("/data/result", "  "), "/data/result") << "blanks are no extension";
    EXPECT_EQ(withDefaultExtension("/data/result", "*.txt"), "/data/result") << "a pattern is none";
}

// A name typed without its extension is completed to one that exists: the save dialog asks before it replaces
// that file, as it does for a name typed whole and for a file of another kind than the dialog saves. The real
// dialog, driven as a user would.
TEST(QtFileDialog, ASaveDialogAsksBeforeACompletedNameReplacesAFile) {
    struct Case {
        const char* typed;
        QMessageBox::StandardButton answer; // NoButton: no question expected
        bool expectQuestion;
        std::string chosen;             // "" when the dialog ends without a file
        const char* asked = "view.bmp"; // the file the question names
    };
    const Case cases[] = {
        {"view", QMessageBox::No, true, ""},
        {"view", QMessageBox::Yes, true, "view.bmp"},
        {"view.bmp", QMessageBox::No, true, ""},
        {"fresh", QMessageBox::NoButton, false, "fresh.bmp"},
        {"camera.ini", QMessageBox::No, true, "", "camera.ini"},
        {"camera.ini", QMessageBox::Yes, true, "camera.ini", "camera.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        testing_support::ScratchFolder folder;
        folder.write("view.bmp", "old picture");
        folder.write("camera.ini", "[Camera]\nName=QHY8L\n");
        platform::FileDialogRequest request;
        request.kind = platform::FileDialogRequest::Kind::Save;
        request.defaultExtension = "bmp";
        request.initialName = "*.bmp";
        request.initialFolder = folder.path();
        request.mustExist = false;
        QString question;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_TRUE(name);
            name->setText(c.typed);
            // The question, if one comes, shows while accept() runs.
            QTimer::singleShot(0, dialog, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box) return;
                question = box->text();
                box->button(c.answer == QMessageBox::NoButton ? QMessageBox::No : c.answer)->click();
            });
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection); // the Save button
            if (dialog->isVisible()) dialog->reject(); // a No keeps the dialog open; the user then cancels
        });
        platform::QtHost host;
        const std::vector<std::string> chosen = host.fileDialog(request);
        EXPECT_EQ(!question.isEmpty(), c.expectQuestion) << question.toStdString();
        if (c.expectQuestion) {
            EXPECT_TRUE(question.contains(c.asked)) << question.toStdString();
        }
        EXPECT_EQ(chosen, c.chosen.empty() ? std::vector<std::string>{} : std::vector{folder.file(c.chosen)});
        EXPECT_EQ(platform::readWholeFile(folder.file("view.bmp")), "old picture");
        EXPECT_EQ(platform::readWholeFile(folder.file("camera.ini")), "[Camera]\nName=QHY8L\n");
    }
}

} // namespace
