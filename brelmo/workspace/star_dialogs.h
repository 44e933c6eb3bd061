#pragma once

// The two small dialogs of the star lists and marks: the number of a star to mark (SternNummer) and the
// ring-method list with its export switch (Sternliste).

#include <string>

#include "platform/dialog.h"

namespace brelmo {

class SternNummer : public platform::Dialog {
public:
    SternNummer();
    bool onInit() override;
    void exchange(platform::DataExchange& dx) override;

    std::string m_strPrompt;
    int m_nNumber = 0;
    int m_bSelected = 0; // "angeklickter Stern": the number is a selected star's
};

class Sternliste : public platform::Dialog {
public:
    Sternliste();
    void exchange(platform::DataExchange& dx) override;

    std::string m_strList;
    int m_bExport = 0;
};

} // namespace brelmo
