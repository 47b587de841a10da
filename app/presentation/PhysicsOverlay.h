// The physics as the solver sees it, drawn over the game for level designers (`--debug-physics`, F3 in a
// window): a grid of world units (every fifth line stronger, the axes strongest), the outline of every
// collider (green: moving bodies, dimmed when asleep; blue: kinematic; orange: scenery and static bodies;
// yellow: triggers), each moving body's centre of mass and its velocity (the way it travels in 0.1 s), and
// the safe area: the part of the world that the narrowest phone shape (20:9, magenta) keeps visible, the
// sides it loses shaded, and the edges of what the widest (4:3, cyan) shows. The camera keeps its height on
// every shape, so a level's play belongs inside the magenta frame and its scenery should reach the cyan one.
#pragma once

#include "platform/engine/Engine.h"
#include "platform/render/DrawContext.h"

namespace lumeko {

/// Draws the overlay for the main camera of `engine`; nothing without a camera.
void DrawPhysicsOverlay(DrawContext& ctx, Engine& engine);

}  // namespace lumeko
