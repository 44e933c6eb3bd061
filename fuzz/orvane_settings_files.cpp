// Camera, observer and star files edited by hand or damaged: each read keeps every field within its size, a star
// file's star count stays in range, and a star file that was read is written and read again.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/require.h"
#include "orvane/files/settings_files.h"
#include "tests/support/scratch_folder.h"

using namespace orvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const testing_support::ScratchFolder folder;
    const std::string file = folder.write("fuzz.ini", std::string(reinterpret_cast<const char*>(data), size));

    CameraFileFields camera;
    ReadCameraFile(file, camera);
    Require(camera.camera.size() < 100 && camera.iso.size() < 20);

    ObserverFileFields observer;
    ReadObserverFile(file, observer);
    Require(observer.name.size() < 100 && observer.code.size() < 10 && observer.code2.size() < 10);

    StarFileFields star;
    const SettingsFileResult read = ReadStarFile(file, star, true);
    Require(read.firstLine.size() <= 20 && star.type.size() < 20 && star.filter.size() < 100);
    const int count = StarCountOf(star.compMags);
    Require(count >= 2 && count <= 6);
    if (read.outcome == SettingsFileRead::Read) {
        const std::string copy = folder.file("copy.star");
        Require(WriteStarFile(copy, star));
        StarFileFields again;
        Require(ReadStarFile(copy, again, true).outcome != SettingsFileRead::Invalid);
    }
    return 0;
}
