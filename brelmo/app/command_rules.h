#pragma once

// When the picture window's commands are enabled: one table of command id and rule. Commands without a rule
// are enabled when the window handles them; a rule never enables a command that nothing handles.

#include <optional>
#include <span>

namespace brelmo {

enum class CommandRule {
    PictureLoaded, // a picture is in the planes
    Searched,      // a star search has run on it
    Never,         // always disabled
    Always,        // always enabled
};

struct CommandRuleEntry {
    int id;
    CommandRule rule;
};

std::span<const CommandRuleEntry> PictureCommandRules();
std::optional<CommandRule> RuleOfCommand(int id);

} // namespace brelmo
