// Registers the animation components (Animator, Animation) with the type registry, so that scene data can
// place them and buttons can bind their operations. Safe to call more than once.
#pragma once

namespace lumeko {
void RegisterAnimTypes();
}
