#pragma once

// Texts for toolbar buttons, which carry no pictures here: a short label and a tooltip from the resources.

#include <string>

#include "platform/commands.h"

namespace platform {

// "&&" stands for '&'; a single '&' marks the next letter and goes.
std::string withoutMnemonics(const std::string& text);

// The text of the first menu item with this command, without '&' marks and without the shortcut after a tab;
// "" when no menu has the command.
std::string menuTextOf(const Resources& resources, int id);

// A few letters for the button: its own label from the resources, else the first word of its menu text or
// else of its prompt (at most 6 characters, UTF-8 kept whole), else a dot; never the bare command number.
std::string buttonLabel(const Resources& resources, int id);

// The tooltip: the command string's part after its line feed, else its prompt, else the menu text.
std::string buttonTooltip(const Resources& resources, int id);

} // namespace platform
