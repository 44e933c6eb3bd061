/*
 * Makes a fresh temporary folder with mkdtemp, hands out paths inside it, and deletes the whole
 * tree on destruction, ignoring any error.
 */
#include "tests/support/scratch_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace testing_support {

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "suite-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so pattern becomes the created folder's path; if
    // creation fails, the test run aborts.
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern + "/";
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string ScratchFolder::write(const std::string& name, const std::string& content) const {
    std::string target = file(name);
    std::filesystem::create_directories(std::filesystem::path(target).parent_path());
    std::ofstream out(target, std::ios::binary);
    out << content;
    return target;
}

} // namespace testing_support
