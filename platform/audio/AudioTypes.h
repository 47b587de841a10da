// Registers AudioSource with the type registry, so that scene data can place it and buttons and animation
// events can play and stop it. Safe to call more than once.
#pragma once

namespace lumeko {
void RegisterAudioTypes();
}
