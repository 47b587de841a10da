// The menu music as the level screens reach it: the play switch pauses it while a level's physics runs and
// resumes it afterwards. The music player of the home scene (ui/, above the levels) answers these calls
// once it plays; before that, or after it has gone, they do nothing. Main thread only.
#pragma once

#include <functional>

namespace lumeko::MenuMusic {

/// Resumes the music (nothing with music off).
void Play();
/// Pauses the music (nothing with music off).
void Stop();

/// Installed by the music player; empty functions remove it.
void SetPlayer(std::function<void()> play, std::function<void()> stop);

}  // namespace lumeko::MenuMusic
