// Tags the level objects compare, exactly as content writes them.
#pragma once

namespace lumeko::tags {
inline constexpr const char* kMovable = "movable";
inline constexpr const char* kDestroyable = "destroyable";
inline constexpr const char* kCannon = "cannon";
}  // namespace lumeko::tags
