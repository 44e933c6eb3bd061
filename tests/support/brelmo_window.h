#pragma once

// A started brelmo with its one picture window, for tests. The program folder is a scratch folder of the test
// that holds both settings files unless the test asks for a bare folder (its brelmo.ini asks for no smoothing, so
// a loaded picture keeps the pixels its file gave); message boxes and dialogs are answered from the test's script.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "brelmo/app/brelmo_app.h"
#include "brelmo/workspace/brelmo_view.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/star_picture.h"
#include "tests/support/test_host.h"

namespace testing_support {

class BrelmoWindow {
public:
    // With bareFolder, the program folder holds no settings files: the test scripts the warnings.
    explicit BrelmoWindow(bool bareFolder = false) : app(host) {
        host.setProgramFolder(folder.path());
        host.setCurrentFolder(folder.path());
        if (!bareFolder) {
            folder.write("brelmo_path.ini",
                         "brelmo_path.ini  defaultPath, settingsBibFolder, darkFolder, flatFolder\r\n" + folder.path() +
                             "\r\n" + folder.path() + "starFiles/\r\n" + folder.path() + "dark/\r\n" + folder.path() +
                             "flat/");
            folder.write("brelmo.ini", "Einstellungen Brelmo\r\n50 2 5.000000 1 0   0 0 0 0   0 0 0 0 0 0 0   0 1 0 0"
                                       "   20 0 0 0   5 2   0 _ 0 0\r\n");
        }
    }
    // Starts the program; false when it did not start.
    bool start() { return app.initInstance(); }

    brelmo::CBrelmoView& view() { return *static_cast<brelmo::CBrelmoView*>(app.activeView()); }
    // Puts a generated picture into the planes as the FITS reader leaves a picture of `bits` bits, with its
    // display bitmap; the active area and the zoom are the test's.
    void loadPicture(StarPicture& pic, int bits = 16) {
        brelmo::CBrelmoView& v = view();
        const std::size_t rowBytes = sizeof(std::int32_t) * pic.width();
        for (int y = 0; y < pic.height(); ++y) {
            std::memcpy(v.m_anPix[y], pic.plane0() + y * brelmo::kPlaneStride, rowBytes);
            std::memcpy(v.m_anPixR[y], pic.plane1() + y * brelmo::kPlaneStride, rowBytes);
            std::memcpy(v.m_anPixG[y], pic.plane2() + y * brelmo::kPlaneStride, rowBytes);
        }
        v.m_nWidth = v.m_nNaxis1 = pic.width();
        v.m_nHeight = pic.height();
        v.m_nNaxis2 = pic.naxis2();
        v.m_nBitsPerPixel = bits;
        v.m_sizePicture = {pic.width(), pic.height()};
        v.CreateDisplayBitmap(pic.height(), pic.width());
        v.m_bPictureLoaded = 1;
    }
    // Text and caption of every message box so far.
    std::vector<std::pair<std::string, std::string>> messages() const {
        std::vector<std::pair<std::string, std::string>> shown;
        for (const auto& m : host.messages()) shown.emplace_back(m.text, m.caption);
        return shown;
    }

    ScratchFolder folder;
    TestHost host;
    brelmo::CBrelmoApp app;
};

// A started brelmo for a test fixture.
class StartedBrelmo : public testing::Test, protected BrelmoWindow {
protected:
    void SetUp() override { ASSERT_TRUE(start()); }
};

} // namespace testing_support
