#include "platform/qt/qt_file_dialog.h"

#include <gtest/gtest.h>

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
}

} // namespace
