// The automation commands of the presentation layer (see Presentation.h), added to a ScriptRunner.
#pragma once

#include <functional>
#include <string>

#include "platform/automation/ScriptRunner.h"
#include "platform/input/SdlInputPump.h"

namespace lumeko {

struct ScriptInput {
    /// The pump that window events go through; scripted taps, clicks and keys go through it too.
    SdlInputPump* pump = nullptr;
    /// Writes a PNG of the screen; false with `error`.
    std::function<bool(const std::string& file, std::string& error)> screenshot;
    /// Resizes the window (or the headless screen) to `width` x `height` pixels; false with `error`.
    std::function<bool(int width, int height, std::string& error)> resize;
    /// Whether the physics overlay is drawn now (--debug-physics, F3 in a window).
    std::function<bool()> physicsOverlay;
};

void AddPresentationCommands(ScriptRunner& runner, ScriptInput input);

/// The point at the centre of an object as the screen shows it (bottom-left pixels): a UI element's
/// rectangle, else a renderer's bounds or the object's position through the main camera. False when there
/// is no way to place it (no camera for a world object).
bool ScreenCentreOf(const GameObject& object, Vec2& out);

}  // namespace lumeko
