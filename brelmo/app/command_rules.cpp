/*
 * Holds the picture window's enable rules as one constant table of command id and rule.
 * PictureCommandRules hands out the whole table, and RuleOfCommand looks up one id at a time. The
 * table is grouped by rule: picture loaded, star search done, never and always. Nothing changes
 * the table at run time, so both functions give the same answer on every call.
 */
#include "brelmo/app/command_rules.h"

#include <algorithm>

#include "brelmo/app/command_ids.h"
#include "platform/commands.h"

namespace brelmo {

namespace {

using enum CommandRule;

// RuleOfCommand stops at the first entry with a matching id, so if an id were listed twice, the
// later rule would never apply.
constexpr CommandRuleEntry kRules[] = {
    {kImageStatistics, PictureLoaded},
    {kSetStackMaster, PictureLoaded},
    {kRenewPicture, PictureLoaded},
    {kDarker, PictureLoaded},
    {kBrighter, PictureLoaded},
    {kInvertColour, PictureLoaded},
    {kLabelsOn, PictureLoaded},
    {kLabelsOff, PictureLoaded},
    {kContrastLower, PictureLoaded},
    {kContrastHigher, PictureLoaded},
    {kProfile, PictureLoaded},
    {kZoomOut, PictureLoaded},
    {kZoomIn, PictureLoaded},
    {kDistanceMeasurement, PictureLoaded},
    {kInvertGrey, PictureLoaded},
    {kSubtractDark, PictureLoaded},
    {kSmooth, PictureLoaded},
    {kHighPass, PictureLoaded},
    {kNormaliseBrightness, PictureLoaded},
    {kSharpen, PictureLoaded},
    {kStandardProcessing, PictureLoaded},
    {kCloseFile, PictureLoaded},
    {platform::ID_FILE_SAVE, PictureLoaded},
    {platform::ID_FILE_SAVE_AS, PictureLoaded},
    {kDefineActiveArea, PictureLoaded},
    {kStarsSearch, PictureLoaded},
    {kSearchAndMeasure, PictureLoaded},

    {kStatisticDialog, Searched},
    {kListStars, Searched},
    {kStarListRing, Searched},
    {kMeasureMagnitude, Searched},

    {kCalculatePosition, Never},
    {kClearPositions, Never},
    {kRingMaxCorrection, Never},
    {kMassCentre, Never},

    // The settings dialog has a rule that changes nothing.
    {kStarsSettings, Always},
};

} // namespace

// The span views the static array directly, so it stays valid for the whole run.
std::span<const CommandRuleEntry> PictureCommandRules() { return kRules; }

std::optional<CommandRule> RuleOfCommand(int id) {
    // A linear scan in table order in which the first match wins; an id with no entry yields
    // nullopt.
    const auto* found = std::find_if(std::begin(kRules), std::end(kRules), [id](const auto& e) { return e.id == id; });
    if (found == std::end(kRules)) return std::nullopt;
    return found->rule;
}

} // namespace brelmo
