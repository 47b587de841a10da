/*
 * Keeps one clock from the moment the card opens and derives everything from it: how many stars
 * are filled, how far each pop has gone and when the animation may rest. filled_ only grows until
 * the card is enabled again.
 */
#include "level/ResultStars.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/RectTransform.h"

namespace lumeko {

void ResultStars::OnEnable() {
    clock_ = 0;
    filled_ = 0;
    // The card opens before the attempt is judged, so the star count is read again every frame.
    Update();
}

bool ResultStars::Resting() const {
    const int gotten = gameControl ? std::min(gameControl->receivedKeys(), gameControl->keysNumber()) : 0;
    if (filled_ < gotten) return false;
    // The last star to fill decides: with the default timings and three filled, rest begins at
    // 0.35 + 2 * 0.3 + 0.2 = 1.15 s.
    return filled_ == 0 || popSeconds <= 0 || clock_ >= delay + static_cast<float>(filled_ - 1) * interval + popSeconds;
}

void ResultStars::Update() {
    const int keys = gameControl ? gameControl->keysNumber() : 0;
    const int gotten = gameControl ? std::min(gameControl->receivedKeys(), keys) : 0;
    // Unscaled time keeps the stars filling even when the game's time scale is 0. After a long
    // frame the loop below can fill several at once.
    clock_ += Time::unscaledDeltaTime();
    while (filled_ < gotten && clock_ >= delay + static_cast<float>(filled_) * interval) ++filled_;
    for (size_t i = 0; i < stars.size(); ++i) {
        Image* star = stars[i].Get();
        if (!star) continue;
        const int n = static_cast<int>(i);
        star->gameObject().SetActive(n < keys);
        const bool full = n < filled_;
        star->sprite = full ? fullSprite : emptySprite;
        // A filled star pops from a third larger back to its size.
        float scale = 1;
        if (full && popSeconds > 0) {
            const float age = clock_ - (delay + static_cast<float>(n) * interval);
            const float t = std::clamp(age / popSeconds, 0.f, 1.f);
            // Eases out: the scale is 1.35 at the start, about 1.09 halfway and exactly 1 at the
            // end.
            scale = 1 + 0.35f * (1 - t) * (1 - t);
        }
        star->transform().SetLocalScale({scale, scale, 1});
        // Centres the row on x = 0: at spacing 84, three stars stand at -84, 0 and 84, two at -42
        // and 42.
        if (auto* rect = star->GetComponent<RectTransform>())
            rect->SetAnchoredPosition({(static_cast<float>(n) - 0.5f * static_cast<float>(keys - 1)) * spacing, 0});
    }
}

}  // namespace lumeko
