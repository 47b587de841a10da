// The goals of a level: keys (optional, each one a star) and treasure boxes (required: the level is won when
// every box is freed). The level controller collects them at its start, hands each one itself, and is told
// when one is completed.
#pragma once

#include <cstdint>

#include "platform/engine/Ref.h"

namespace lumeko {

class GameControl;

enum class ObjectiveTypes : std::int32_t {
    None = 0,    // the time ran out
    Lumeko = 1,  // a treasure box was freed
    Gem = 2,     // a key was gotten
};

class Objective {
public:
    virtual ~Objective() = default;
    virtual bool isCompleted() const = 0;
    virtual void SetIsCompleted(bool value) = 0;
    virtual bool isRequierd() const = 0;
    virtual void SetIsRequierd(bool value) = 0;
    /// The level controller that claimed this objective; unset until one does.
    virtual GameControl* gameControl() const = 0;
    virtual void SetGameControl(GameControl* control) = 0;
};

}  // namespace lumeko
