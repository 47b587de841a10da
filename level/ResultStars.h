// ResultStars: the keys of a finished attempt as stars on the results card. When the card opens, it shows
// one empty star for each key of the level, then fills the gotten ones one after another, each with a
// small pop. The figure itself stays in the card's keys text; this is how a player sees it at a glance.
#pragma once

#include <vector>

#include "level/GameControl.h"
#include "platform/engine/Component.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace lumeko {

class ResultStars : public Component {
public:
    Ref<GameControl> gameControl;
    std::vector<Ref<Image>> stars;  ///< left to right; those beyond the level's keys are hidden
    SpriteRef emptySprite;
    SpriteRef fullSprite;
    float delay = 0.35f;      ///< seconds after the card opens before the first star fills
    float interval = 0.3f;    ///< seconds between two stars
    float popSeconds = 0.2f;  ///< how long a star's pop lasts
    float spacing = 84;       ///< canvas units between the centres of two stars; the shown ones are centred

    /// How many stars are filled now.
    int filled() const { return filled_; }

protected:
    void OnEnable() override;
    void Update() override;
    /// At rest once every gotten key is a star and the last has popped.
    bool Resting() const override;

private:
    float clock_ = 0;
    int filled_ = 0;
};

}  // namespace lumeko
