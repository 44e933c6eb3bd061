// Ini files edited by hand: the profile-string calls read keys of arbitrary bytes, then one key is written
// and must read back, with every other key as it was.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/require.h"
#include "platform/profile.h"
#include "tests/support/scratch_folder.h"

namespace {

struct Key {
    const char* section;
    const char* key;
};

// Keys as orvane's settings file has them; the first is the one written.
const Key kKeys[] = {
    {"Pfade", "default"},   {"Beobachter", "Name"},   {"Kamera", "Filter"},
    {"Extrema", "Maximum"}, {"InfoMode", "InfoMode"},
};
constexpr std::size_t kBuffer = 191;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const testing_support::ScratchFolder folder;
    const std::string file = folder.write("fuzz.ini", std::string(reinterpret_cast<const char*>(data), size));

    std::string before[std::size(kKeys)];
    for (std::size_t i = 0; i < std::size(kKeys); ++i) {
        before[i] = platform::getProfileString(file, kKeys[i].section, kKeys[i].key, "none ", kBuffer);
        Require(before[i].size() < kBuffer);
        platform::getProfileInt(file, kKeys[i].section, kKeys[i].key, -1);
    }

    const std::string written = "C:\\Daten\\";
    Require(platform::writeProfileString(file, kKeys[0].section, kKeys[0].key, written));
    Require(platform::getProfileString(file, kKeys[0].section, kKeys[0].key, "", kBuffer) == written);
    for (std::size_t i = 1; i < std::size(kKeys); ++i)
        Require(platform::getProfileString(file, kKeys[i].section, kKeys[i].key, "none ", kBuffer) == before[i]);
    return 0;
}
