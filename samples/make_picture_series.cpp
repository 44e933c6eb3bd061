// Writes the sample picture series (thirty FITS pictures of an eclipsing binary's night and the series settings
// file naming its stars) into the folder given, which is created when missing.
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
    std::printf("%s: SynEA_001.fit .. SynEA_%03d.fit and settings_SynEA.txt\n", folder.c_str(),
                testing_support::kSamplePictures);
    return 0;
}
