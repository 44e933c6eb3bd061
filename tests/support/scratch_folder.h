#pragma once

// A fresh folder for one test's files, removed with everything in it when the test ends.

#include <string>

namespace testing_support {

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder with a trailing '/'.
    const std::string& path() const { return path_; }
    // The path of a file in the folder.
    std::string file(const std::string& name) const { return path_ + name; }
    // Writes a file in the folder and returns its path.
    std::string write(const std::string& name, const std::string& content) const;

private:
    std::string path_;
};

} // namespace testing_support
