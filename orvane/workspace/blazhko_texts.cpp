#include "orvane/workspace/blazhko_texts.h"

#include "platform/text.h"

namespace orvane {

namespace {

// A number of days as "%4.1f" gives it where that shows the number itself, else with the decimals it takes (as
// the fold settings show it, with at most 15 significant digits).
std::string DaysText(double days) {
    for (int decimals = 1; decimals <= 15; ++decimals) {
        const std::string text = platform::format("%4.*f", decimals, days);
        if (platform::atofC(platform::trim(text)) == days) return text;
    }
    return platform::format("%.15g", days);
}

} // namespace

std::string BlazhkoMagnitudeResultText(double from, double to, double best, const char* separator) {
    return "Beste Blazhko-Periode mag" + std::string(separator) + "Suche von " + DaysText(from) + "d bis " +
           DaysText(to) + "d" + separator + platform::format("Beste BL-Periode = %.2f", best);
}

} // namespace orvane
