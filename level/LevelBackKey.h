// LevelBackKey: the back key in a level scene leaves for home, as the scene's home button does. An alert
// that is open takes the key first: the first press closes it.
#pragma once

#include "level/GameControl.h"
#include "platform/engine/Component.h"

namespace lumeko {

class LevelBackKey : public Component {
public:
    Ref<GameControl> gameControl;

protected:
    void Update() override;
    bool Resting() const override { return true; }  // acts on the back key only
};

}  // namespace lumeko
