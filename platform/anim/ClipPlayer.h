// Plays one clip on one object tree: keeps the play time, writes the pose of the curves into the object and
// its children, and calls the events that the time passes. Shared by the state machine and the plain player.
//
// Curves are bound to their targets on first use and bound again when a target has gone (a child destroyed,
// a component removed). Events may do anything to the world, including destroying or hiding the animated
// object or restarting this very player: Advance stops calling events of a clip once it has been replaced.
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/engine/GameObject.h"

namespace lumeko {

class ClipPlayer {
public:
    /// Starts `clip` (may be null: nothing to show) from time 0; events at time 0 fire on the next Advance.
    void Start(std::shared_ptr<const AnimationClip> clip);
    /// Forgets the clip; the pose it wrote stays.
    void Clear() { Start(nullptr); }

    const AnimationClip* clip() const { return clip_.get(); }
    /// Seconds since the start; for a looping clip it keeps growing across loops.
    float time() const { return static_cast<float>(time_); }
    /// Time as a fraction of the clip's length (1.5 is halfway through the second loop). A player without a
    /// clip counts one second as its length, a clip of length 0 is at 1 from its start.
    float normalizedTime() const;
    /// A clip that does not loop has reached its end (its last events have fired).
    bool finished() const { return finished_; }

    /// Moves the time on by `dt`, writes the pose at the new time into `root`'s tree, then calls the events
    /// in between on the components of `root`. `owner` is the playing component: once it is no longer
    /// active and enabled (an event hid its object), the rest of this step's events are skipped.
    void Advance(GameObject& root, const Component& owner, float dt);
    /// Writes the pose at the current time without moving it or calling events.
    void ApplyPose(GameObject& root);

private:
    struct Binding {
        Ref<GameObject> object;
        Ref<Component> component;
        const FieldInfo* field = nullptr;
        bool reported = false;  // a missing target is logged once
    };

    bool Bind(GameObject& root, const AnimationCurve& curve, Binding& b);
    void ApplyCurve(const AnimationCurve& curve, Binding& b, float t);
    void FireEvents(GameObject& root, const Component& owner, double from, double to, bool includeFrom);
    void CallEvent(GameObject& root, const std::string& clipName, const AnimationEvent& e);

    std::shared_ptr<const AnimationClip> clip_;
    std::vector<Binding> bindings_;
    double time_ = 0;    // double: a looping clip may run for hours
    bool fresh_ = true;  // nothing played yet: events at the start time are due
    bool finished_ = false;
    unsigned generation_ = 0;  // bumped by Start, so events can tell their clip was replaced
};

}  // namespace lumeko
