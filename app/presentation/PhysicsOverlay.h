// The physics as the solver sees it, drawn over the game for level designers (`--debug-physics`, F3 in a
// window): a grid of world units (every fifth line stronger, the axes strongest), the outline of every
// collider (green: moving bodies, dimmed when asleep; blue: kinematic; orange: scenery and static bodies;
// yellow: triggers), each moving body's centre of mass and its velocity (the way it travels in 0.1 s), and
// the safe area: what the narrowest phone shape (20:9, magenta frame) and the widest (4:3, cyan frame) show
// of the world by the main camera's rule (its height, or its fitWidth across), with what either of them
// loses shaded. A level's play belongs inside the unshaded part; its scenery should reach both frames.
#pragma once

#include "platform/engine/Engine.h"
#include "platform/render/DrawContext.h"

namespace lumeko {

/// Draws the overlay for the main camera of `engine`; nothing without a camera.
void DrawPhysicsOverlay(DrawContext& ctx, Engine& engine);

}  // namespace lumeko
