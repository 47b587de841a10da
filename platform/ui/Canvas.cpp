#include "platform/ui/Canvas.h"

#include "platform/engine/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiSystem.h"

namespace lumeko {

float Canvas::scaleFactor() const {
    if (referenceWidth <= 0) return 1;
    return static_cast<float>(Screen::width()) / referenceWidth;
}

bool Canvas::isRootCanvas() const {
    for (const GameObject* g = gameObject().parent(); g; g = g->parent())
        if (g->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::ForceUpdateCanvases() { UiLayout::Run(); }

}  // namespace lumeko
