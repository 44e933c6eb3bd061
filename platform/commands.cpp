/*
 * Resources answers lookups of strings, prompts and accelerators in plain maps. CommandTarget
 * stores an optional run handler and an optional update handler for each command id. routeCommand
 * runs the first target in the chain that has a run handler. commandState stops at the first
 * target with any entry for the id and reports the command as disabled when no target has one.
 */
#include "platform/commands.h"

namespace platform {

std::string Resources::string(int id) const {
    auto it = strings.find(id);
    // An unknown id gives an empty string.
    return it == strings.end() ? std::string() : it->second;
}

std::string Resources::prompt(int commandId) const {
    std::string text = string(commandId);
    // "Open\nOpen a file" gives the prompt "Open".
    if (auto end = text.find('\n'); end != std::string::npos) text.erase(end);
    return text;
}

std::optional<int> Resources::accelerator(int tableId, unsigned key, unsigned modifiers) const {
    auto table = accelerators.find(tableId);
    if (table == accelerators.end()) return std::nullopt;
    // Modifiers must match exactly, so Ctrl+Shift does not fire an entry made for Ctrl alone; the
    // first match in the table wins.
    for (const Accelerator& a : table->second)
        if (a.key == key && a.modifiers == modifiers) return a.command;
    return std::nullopt;
}

// operator[] creates the entry when needed; adding again replaces the old handler.
void CommandTarget::addCommand(int id, std::function<void()> handler) { entries_[id].run = std::move(handler); }

void CommandTarget::addUpdate(int id, std::function<void(CommandState&)> handler) {
    entries_[id].update = std::move(handler);
}

bool CommandTarget::runCommand(int id) {
    auto it = entries_.find(id);
    if (it == entries_.end() || !it->second.run) return false;
    // A copy: the handler may close the window that owns this target.
    std::function<void()> run = it->second.run;
    run();
    return true;
}

bool CommandTarget::updateCommand(int id, CommandState& state) const {
    auto it = entries_.find(id);
    if (it == entries_.end()) return false;
    // Enabled means a run handler exists; an update handler can override that, and an entry with
    // only an update handler starts disabled.
    state.enabled = static_cast<bool>(it->second.run);
    if (it->second.update) it->second.update(state);
    return true;
}

bool CommandTarget::handlesCommand(int id) const {
    auto it = entries_.find(id);
    return it != entries_.end() && it->second.run;
}

bool routeCommand(const std::vector<CommandTarget*>& chain, int id) {
    for (CommandTarget* target : chain) {
        if (!target) continue;
        if (target->handlesCommand(id)) {
            target->runCommand(id);
            return true;
        }
    }
    return false;
}

CommandState commandState(const std::vector<CommandTarget*>& chain, int id) {
    CommandState state;
    for (CommandTarget* target : chain)
        if (target && target->updateCommand(id, state)) return state;
    state.enabled = false;
    return state;
}

} // namespace platform
