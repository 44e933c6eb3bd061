#pragma once

// The three remark texts that the painting of the light curve composes for the MiniMax report: the comparison
// stars 1 to 4, the comparison stars from 5 on, and the remark of the timing method.

#include <string>

namespace orvane {

struct RemarkInput {
    const char (*starNames)[250] = nullptr; // star columns; 0 is the variable
    const float* catalogueMags = nullptr;   // catalogue magnitude V per column; 0 or the "none" mark: unknown
    int stars = 0;                          // columns in use, the variable included
    std::string subtitle;
    std::string settingsNote;
    int fourierMode = 0;
    int fourierOrder = 0;
    int smoothExtrema = 0;
    int smoothHalf = 0;
};

struct RemarkTexts {
    std::string compStars1; // "CompStars: " and stars 1 to 4
    std::string compStars2; // stars 5 and up
    std::string methodNote;
};

RemarkTexts ComposeRemarkTexts(const RemarkInput& input);

} // namespace orvane
