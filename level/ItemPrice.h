// ItemPrice: what an item template costs in the level's coin budget, and the explanation the palette's info
// button shows for it (none when empty).
#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace lumeko {

class ItemPrice : public Component {
public:
    int Price = 100;
    std::string PriceType = "Coin";  ///< kept with the template; nothing reads it
    std::string Info;
};

}  // namespace lumeko
