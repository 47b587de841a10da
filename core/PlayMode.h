// Whether the current level is in play: set by the level's Play switch once play starts, cleared by every
// level scene as it starts. One flag for the whole program, read by the level controller's timer, the item
// slots and the level objects. Main thread only.
#pragma once

namespace lumeko {

struct PlayMode {
    static inline bool inPlayMode = false;
};

}  // namespace lumeko
