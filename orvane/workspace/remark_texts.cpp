/*
 * Builds the remark texts from the comparison stars and the method settings. Stars 1 to 4 go into
 * the first line and stars 5 and up into the second, each with its catalogue magnitude when one is
 * known. The method note joins the second line with the subtitle, the settings note and the
 * Fourier note.
 */
#include "orvane/workspace/remark_texts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "orvane/workspace/period_view.h"
#include "platform/text.h"

namespace orvane {

static_assert(kStarNameSize == 250, "the remark input takes the star names as they are stored");

namespace {

std::string StarName(const RemarkInput& in, int star) {
    const char* name = in.starNames[star];
    return std::string(name, strnlen(name, kStarNameSize));
}

// A catalogue magnitude of 0 was never given.
bool Known(float magnitude) { return magnitude != 0 && IsUsableMagnitude(magnitude); }

} // namespace

RemarkTexts ComposeRemarkTexts(const RemarkInput& in) {
    RemarkTexts texts;
    const int stars = std::clamp(in.stars, 0, kMaxStars);
    texts.compStars1 = "CompStars: ";
    // Star 0 is skipped, and the clamped count limits the loop: with stars = 3, only stars 1 and 2
    // appear.
    for (int i = 1; i <= 4 && i < stars; ++i) {
        const float m = in.catalogueMags[i];
        texts.compStars1 +=
            Known(m) ? platform::format("%s (%.3f) ", StarName(in, i).c_str(), m) : StarName(in, i) + " ";
    }
    if (stars > 3) {
        for (int i = 5; i < stars; ++i) {
            const float m = in.catalogueMags[i];
            texts.compStars2 += Known(m) ? platform::format(" %s (%.3f) ", StarName(in, i).c_str(), m)
                                         : platform::format(" %s ", StarName(in, i).c_str());
        }
    }
    texts.methodNote = texts.compStars2 + " " + in.subtitle + "  " + in.settingsNote;
    if (in.fourierMode == 1) texts.methodNote += platform::format(" Fourier-Approx %i Freq.; ", in.fourierOrder);
    // Smoothing replaces the whole note, including any Fourier part; smoothHalf = 3 gives 7
    // values.
    if (in.smoothExtrema == 1)
        texts.methodNote = platform::format("gleitender Mittelwert über %i Werte;", 2 * in.smoothHalf + 1);
    return texts;
}

} // namespace orvane
