// Small components that belong to no game: content uses them for demo scenes, tests and simple motion.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/Math.h"

namespace lumeko {

/// Turns its object about z at a steady rate.
class Rotator : public Component {
public:
    float degreesPerSecond = 90;  // positive is anticlockwise

protected:
    void Update() override;
    bool Resting() const override { return degreesPerSecond == 0; }
};

/// Destroys its object a fixed time after it starts.
class TimedDestroy : public Component {
public:
    float seconds = 1;

protected:
    void Start() override;
};

}  // namespace lumeko
