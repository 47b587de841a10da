// The program-wide play-mode flag: false while the player places items, true from Play until the level is
// left. The play switch writes it; anything below the level code (level objects, effects) may read it
// without depending on the level code. Main thread only.
#pragma once

namespace lumeko::PlayMode {

namespace detail {
inline bool inPlayMode = false;
}

inline bool inPlayMode() { return detail::inPlayMode; }
inline void SetInPlayMode(bool playing) { detail::inPlayMode = playing; }

}  // namespace lumeko::PlayMode
