// The program-wide play-mode flag: false while the player places items, true from Play until the next level
// scene starts (leaving a level does not clear it: it stays on at Home and on the menus until a level's
// start control sets it back). The play switch writes it; anything below the level code (level objects,
// effects) may read it without depending on the level code, and only while a level is shown does it mean
// "the attempt is playing". Main thread only.
#pragma once

namespace lumeko::PlayMode {

namespace detail {
inline bool inPlayMode = false;
}

inline bool inPlayMode() { return detail::inPlayMode; }
inline void SetInPlayMode(bool playing) { detail::inPlayMode = playing; }

}  // namespace lumeko::PlayMode
