#pragma once

// Small dialogs of the image processing: the divisor of "Divid all pixel by X" (inputW) and the text window
// that shows the PSF kernel and the star list of the picture (SListeMin).

#include <string>

#include "platform/dialog.h"

namespace brelmo {

class inputW : public platform::Dialog {
public:
    inputW();
    void exchange(platform::DataExchange& dx) override;

    float m_fValue = 1; // accepted from 0.001 to 10000; the dialog opens with a value it accepts
};

class SListeMin : public platform::Dialog {
public:
    SListeMin();
    void exchange(platform::DataExchange& dx) override;

    std::string m_strList;
    int m_bExport = 0;
};

} // namespace brelmo
