/*
 * Fills the hint's answer lines once, on waking, by matching texts, slots, items and labels by
 * index; a line with no slot or no wording stays blank.
 */
#include "level/HintAnswer.h"

#include <cctype>

#include "platform/engine/GameObject.h"

namespace lumeko {

std::string HintAnswer::Line(const std::string& slotPath, const std::string& item) {
    // Without a slash, rfind gives npos and npos + 1 wraps to 0, so the whole path is kept.
    std::string slot = slotPath.substr(slotPath.rfind('/') + 1);
    for (char& c : slot) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return item + "\nin the " + slot;
}

void HintAnswer::Awake() {
    transform().SetAsFirstSibling();
    for (size_t i = 0; i < texts.size(); ++i) {
        if (!texts[i]) continue;
        const std::string item = i < labels.size() && !labels[i].empty() ? labels[i] : i < items.size() ? items[i] : "";
        texts[i]->text = i < slots.size() && !item.empty() ? Line(slots[i], item) : "";
    }
}

}  // namespace lumeko
