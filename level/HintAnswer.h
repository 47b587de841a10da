// HintAnswer: a level's hint kept as data, the items of one winning placement and the slots they go in.
// It sits on the hint picture's layer of answer lines, which it moves under the spots (the first child of the
// picture), so each line shows once its spot is uncovered. The solver refuses a level whose hint does not
// win, so a hint can never drift away from the level it explains.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/Text.h"

namespace lumeko {

class HintAnswer : public Component {
public:
    std::vector<std::string> slots;   ///< slot objects by path from a scene root, as "World/Left Slot"
    std::vector<std::string> items;   ///< for each slot, the name of the item template it takes
    std::vector<std::string> labels;  ///< for each slot, what the line calls the item; empty: its name
    std::vector<Ref<Text>> texts;     ///< the answer lines, one under each hint spot

    /// What a line says: the item, then the slot by its object's name ("Spring\nin the left slot").
    static std::string Line(const std::string& slotPath, const std::string& item);

protected:
    void Awake() override;
};

}  // namespace lumeko
