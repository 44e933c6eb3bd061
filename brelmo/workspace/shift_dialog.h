#pragma once

// The alignment dialog of the stacking ("Stacking of images"): the shift of the new picture against the
// master, moved by the arrow buttons or searched automatically; a kept automatic mode searches and closes by
// itself 200 ms after opening.

#include <cstdint>

#include "brelmo/picture/shift_display.h"
#include "brelmo/picture/stacking.h"
#include "platform/dialog.h"

namespace brelmo {

class ShiftDialog : public platform::Dialog {
public:
    ShiftDialog();
    bool onInit() override;
    void onCommand(int id, platform::ControlEvent event) override;
    void onTimer(int id) override;
    void onCancel() override;
    void onPaint(int id, platform::Canvas& canvas) override;

    // Filled by the caller.
    StackPlane m_master{};
    StackPlane m_picture{};
    int m_nOriginX = 0;
    int m_nOriginY = 0;
    int m_nMode = 0;     // 0 by hand, 1 brightest, 2 smallest difference
    int m_nDivisor = 16; // from values to grey steps: 16 for 16-bit pictures, 3 for 24-bit sums, 1 for bytes
    // The outcome.
    int m_nDx = 0;
    int m_nDy = 0;
    int m_bSkip = 0;
    int m_bStopSeries = 0;

private:
    void search(ShiftSearch kind);
    // Moves the shift by (x, y) while the window stays in the picture.
    void move(int x, int y);
    // The numbers and the display for the current shift.
    void showValues();
    std::int64_t m_nPairSum = 0;
    ShiftDisplay m_display;
};

} // namespace brelmo
