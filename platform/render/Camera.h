// An orthographic camera: what part of the 2D world the screen shows.
//
// The camera looks along +z from its object's position; `orthographicSize` is half the visible height in
// world units, and the visible width follows from the screen's aspect. With a `fitWidth` the camera also
// shows at least that many world units across: on a screen narrower than orthographicSize allows for, it
// shows more height instead (viewSize), so that a level designed for one shape is never cut at its sides. Rotation of
// the camera's object is not followed (the game's cameras never turn). Screen points are pixels from the BOTTOM-LEFT of
// the screen, y up, the convention of Input (see platform/input/Input.h); z of a screen point is a distance in front of
// the camera, which an orthographic camera needs only to give world points back their depth.
//
// Several cameras draw in `depth` order, lowest first; Camera::main() is the one tagged "MainCamera", else
// the first enabled camera in hierarchy order. Main thread only.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/render/Bounds.h"

namespace lumeko {

enum class CameraClearFlags { SolidColor, Nothing };

class Camera : public Component {
public:
    float orthographicSize = 5;                     // half the visible height, world units; > 0
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};  // the clear colour, with SolidColor
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    float depth = 0;     // drawing order among cameras, lowest first
    float fitWidth = 0;  // world units always visible across; 0: none

    /// Half the visible height now: orthographicSize, or more where fitWidth needs it.
    float viewSize() const;

    /// The camera that taps and world drawing default to; nullptr when the world has none.
    static Camera* main();
    /// Every enabled camera in the world, sorted by depth (stable in hierarchy order).
    static std::vector<Camera*> allCameras();

    /// Pixels per world unit on the current screen.
    float pixelsPerUnit() const;
    /// World point -> screen point (bottom-left pixels; z is the distance in front of the camera).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// Screen point (bottom-left pixels, z a distance in front of the camera) -> world point.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    /// The rectangle of the world that the screen shows.
    Bounds ViewBounds() const;
};

}  // namespace lumeko

LUMEKO_ENUM_FIELD(lumeko::CameraClearFlags, "SolidColor", "Nothing");
