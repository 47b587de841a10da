/*
 * Works out how many screen pixels a canvas unit takes and keeps the list of enabled canvases,
 * which OnEnable and OnDisable maintain.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiSystem.h"

namespace lumeko {

float Canvas::ScaleFactorFor(float width, float height) const {
    // A reference or screen side of 0 or less skips this block, which also keeps the divisions and
    // logarithms below valid.
    if (referenceResolution.x > 0 && referenceResolution.y > 0 && width > 0 && height > 0) {
        float byWidth = width / referenceResolution.x, byHeight = height / referenceResolution.y;
        switch (screenMatchMode) {
            case ScreenMatchMode::Expand:
                return std::min(byWidth, byHeight);
            case ScreenMatchMode::Shrink:
                return std::max(byWidth, byHeight);
            case ScreenMatchMode::MatchWidthOrHeight: {
                float t = Mathf::Clamp01(matchWidthOrHeight);
                // Blends the logarithms, so opposite ratios cancel out: 2 and 0.5 at `t` 0.5 give
                // 1, where a plain average would give 1.25.
                return std::exp2(std::log2(byWidth) * (1 - t) + std::log2(byHeight) * t);
            }
        }
    }
    if (referenceWidth > 0) return width / referenceWidth;
    return 1;
}

float Canvas::scaleFactor() const {
    return ScaleFactorFor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

bool Canvas::isRootCanvas() const {
    for (const GameObject* g = gameObject().parent(); g; g = g->parent())
        if (g->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::ForceUpdateCanvases() { UiLayout::Run(); }

std::vector<Canvas*>& Canvas::EnabledList() {
    static std::vector<Canvas*> list;
    return list;
}

void Canvas::OnEnable() { EnabledList().push_back(this); }

// Erasing keeps the others in the order they were enabled.
void Canvas::OnDisable() { std::erase(EnabledList(), this); }

}  // namespace lumeko
