/*
 * Stretches the sprite to the camera's view. The three named fits all go through FitTo, which
 * gathers the sprite, camera and screen sizes and leaves the arithmetic to the static FitScale,
 * which touches no scene state.
 */
#include "objects/Border.h"

#include <sstream>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"

namespace lumeko {

Vec3 Border::FitScale(Fit fit, Vec2 spriteSize, float orthographicSize, int screenWidth, int screenHeight) {
    const double w = spriteSize.x, h = spriteSize.y;
    const double height = static_cast<double>(orthographicSize) * 2;
    // Since height is a double, no integer division occurs. Orthographic size 5 on a 1920 x 1080
    // screen gives height 10 and width about 17.78; a 2 x 2 sprite then gets the scale (8.89, 5,
    // 0).
    const double width = height / screenHeight * screenWidth;
    switch (fit) {
        case Fit::HeightAndWidth:
            return {static_cast<float>(width / w), static_cast<float>(height / h), 0};
        case Fit::Width:
            return {static_cast<float>(width / w), static_cast<float>(width / w), 0};
        case Fit::Height:
            return {static_cast<float>(height / h), static_cast<float>(height / h), 0};
    }
    return {1, 1, 1};
}

void Border::Start() { fitCameraHeightAndWidth(); }

void Border::fitCameraHeightAndWidth() { FitTo(Fit::HeightAndWidth); }
void Border::fitCameraWidth() { FitTo(Fit::Width); }
void Border::fitCameraHeight() { FitTo(Fit::Height); }

void Border::FitTo(Fit fit) {
    auto* renderer = GetComponent<SpriteRenderer>();
    if (!renderer || !renderer->sprite) return;
    const Camera* camera = Camera::main();
    if (!camera) return;  // nothing to fit to
    renderer->sprite.SetFilterMode(FilterMode::Point);
    const Vec2 size = renderer->sprite.size();
    if (fit == Fit::Width) {
        std::ostringstream line;
        line << "width: " << size.x;
        Log::Info(line.str());
    }
    // Replaces the local scale rather than multiplying it, so fitting again does not accumulate.
    transform().SetLocalScale(FitScale(fit, size, camera->viewSize(), Screen::width(), Screen::height()));
}

}  // namespace lumeko
