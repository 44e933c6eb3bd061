// Writes the sample picture series (thirty FITS pictures of an eclipsing binary's night, the series settings file
// naming its stars and a catalogue export of the field) into the folder given, which is created when missing.
//   make_picture_series <folder>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/sample_series.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    std::string folder = argv[1];
    if (folder.empty() || folder.back() != '/') folder += '/';
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!testing_support::WriteSampleSeries(folder)) {
        std::fprintf(stderr, "cannot write the pictures into %s\n", folder.c_str());
        return 1;
    }
    std::printf("%s: %s .. %s, settings_Cyg_SynEA.txt and %s\n", folder.c_str(),
                testing_support::SamplePictureName(0).c_str(),
                testing_support::SamplePictureName(testing_support::kSamplePictures - 1).c_str(),
                testing_support::kSampleCatalogueName);
    return 0;
}
