/*
 * Builds the short label and the tooltip of a toolbar button that has no picture, taking them from
 * the resources. menuTextOf looks through each menu tree with findItem and strips the shortcut and
 * the '&' marks. buttonLabel and buttonTooltip each fall back through several sources until one of
 * them gives a text.
 */
#include "platform/qt/qt_command_labels.h"

#include "platform/text.h"

namespace platform {

namespace {

// Searches depth-first, so an item's submenu is searched before its later siblings and the first
// match in menu order wins; separators never match, whatever their id.
const MenuItem* findItem(const std::vector<MenuItem>& items, int id) {
    for (const MenuItem& item : items) {
        if (!item.separator && item.id == id) return &item;
        if (const MenuItem* found = findItem(item.items, id)) return found;
    }
    return nullptr;
}

} // namespace

std::string withoutMnemonics(const std::string& text) {
    std::string result;
    // For example, "Save &As" gives "Save As" and "R&&D" gives "R&D"; a '&' at the very end has no
    // next character and is dropped.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        else if (text[i] == '&')
            continue;
        result += text[i];
    }
    return result;
}

std::string menuTextOf(const Resources& resources, int id) {
    for (const auto& [menuId, items] : resources.menus) {
        if (const MenuItem* item = findItem(items, id)) {
            const std::string text = item->text.substr(0, item->text.find('\t'));
            return trim(withoutMnemonics(text));
        }
    }
    return {};
}

std::string buttonLabel(const Resources& resources, int id) {
    if (const auto own = resources.buttonLabels.find(id); own != resources.buttonLabels.end() && !own->second.empty())
        return own->second;
    constexpr std::size_t kMaxCharacters = 6;
    auto firstWord = [](const std::string& text) {
        std::string label;
        std::size_t characters = 0;
        for (std::size_t i = 0; i < text.size() && text[i] != ' '; ++i) {
            // A byte starts a character unless it is a UTF-8 continuation byte (10xxxxxx), so the
            // loop stops at the seventh character without splitting a multi-byte one.
            const bool startsCharacter = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
            if (startsCharacter && ++characters > kMaxCharacters) break;
            label += text[i];
        }
        return label;
    };
    std::string label = firstWord(menuTextOf(resources, id));
    if (label.empty()) label = firstWord(trim(resources.prompt(id)));
    return label.empty() ? "\u00B7" : label;
}

std::string buttonTooltip(const Resources& resources, int id) {
    const std::string text = resources.string(id);
    if (const std::size_t feed = text.find('\n'); feed != std::string::npos && feed + 1 < text.size())
        return text.substr(feed + 1);
    if (!text.empty()) return resources.prompt(id);
    return menuTextOf(resources, id);
}

} // namespace platform
