// Border: scales its sprite (a level's frame or background) so that it fills the main camera's view, once,
// on its first frame. Point sampling keeps a stretched frame crisp.
//
// With w x h the sprite's size at scale 1, O the camera's orthographic size and Sw x Sh the screen in
// pixels, the visible height is H = 2 O and the visible width V = H / Sh x Sw (in double precision):
//   HeightAndWidth (V / w, H / h, 0): the exact visible rectangle, aspect not kept (what the first frame does)
//   Width          (V / w, V / w, 0): as wide as the view
//   Height         (H / h, H / h, 0): as tall as the view
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace lumeko {

class Border : public Component {
public:
    enum class Fit { HeightAndWidth, Width, Height };
    /// The local scale a fit sets, from the sprite's size, the camera's size and the screen's.
    static Vec3 FitScale(Fit fit, Vec2 spriteSize, float orthographicSize, int screenWidth, int screenHeight);

protected:
    void Start() override;

private:
    void fitCameraHeightAndWidth();
    void fitCameraWidth();
    void fitCameraHeight();
    void FitTo(Fit fit);
};

}  // namespace lumeko
