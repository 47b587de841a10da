// PlayController: starts a level (makes it the current level, counts the attempt, checks that its scene is
// in the build, loads it) and returns to the home scene.
//
// "tryInLevel" counts launches of the same level in a row (retries count); "tryNumbers" counts launches in
// all, but not of a level whose scene the build lacks: that one is reported with an alert and an analytics
// event, and the player is taken home 2 s later. Events are raised before the new value is stored.
// Main thread only.
#pragma once

#include "core/Level.h"
#include "core/Singleton.h"
#include "platform/engine/Event.h"

namespace lumeko {

class PlayController : public Singleton<PlayController> {
public:
    Event<int> tryNumbersIsChanged;
    Event<int> tryInLevelIsChanged;

    /// `level` becomes PlayerStatus's current level as it is (the very record). Nothing happens for none.
    void PlayLevel(const LevelRef& level);
    /// Loads "Home" asynchronously unless it is the active scene.
    void GoHome();

    /// The message of the alert shown for a level whose scene the build lacks.
    static constexpr const char* kLevelNotDevelopedMessage =
        "This level is under development. We'll let you know as soon as its complete.";

private:
    void LoadLevel(const LevelRef& level);
    void HandleLevelTries();
    int GetTryNumbers() const;
    void SetTryNumbers(int tryNumbers);

    int tryNumbers = 0;
};

}  // namespace lumeko
