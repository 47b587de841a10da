/*
 * Plays one clip on an object and its children: it moves the time on, writes each curve's value to
 * its target and then calls the events the step passed over. Start sets the clip and clears the
 * bindings, which are looked up again by path and name when a curve is first written and then
 * reused. Event handlers may start another clip or destroy things, so the code that calls them
 * holds on to the old clip and checks a generation number before going on.
 */
#include "platform/anim/ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace lumeko {

namespace {

// Field setters take a load context for references; the values a curve writes (numbers, vectors, colours)
// never ask it for anything.
class CurveLoadContext final : public LoadContext {
public:
    void RequestReference(std::string, Binder) override {}
    GameObject* LoadTemplate(std::string_view, std::string& error) override {
        error = "an animation curve cannot load templates";
        return nullptr;
    }
    const Content& content() const override { return empty_; }

private:
    Content empty_;
};

// One context, made on first use, serves every JSON field write, so a curve does not build an
// empty Content each frame.
CurveLoadContext& TheCurveContext() {
    static CurveLoadContext context;
    return context;
}

// Loops that would call the same events thousands of times in one step (a tiny looping clip after a stall)
// are cut short: nobody can see more than a few cycles in one frame.
constexpr int kMaxLoopsPerStep = 16;

// Whether an event's argument can serve a method: no argument serves any method (it gets 0, "" or none),
// and whole numbers and numbers serve each other.
bool Fits(ArgKind given, ArgKind wanted) {
    // A mismatch such as a text for a number is refused, and the receiver is skipped with a log
    // message.
    if (given == ArgKind::None || wanted == ArgKind::None || given == wanted) return true;
    auto numeric = [](ArgKind k) { return k == ArgKind::Int || k == ArgKind::Float; };
    return numeric(given) && numeric(wanted);
}

const char* KindName(ArgKind k) {
    switch (k) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::Int:
            return "a whole number";
        case ArgKind::Float:
            return "a number";
        case ArgKind::String:
            return "a text";
        case ArgKind::Object:
            return "an object";
    }
    return "?";
}

std::string Describe(const AnimationClip& clip, const AnimationCurve& curve) {
    std::string what = curve.path.empty() ? "the object" : "\"" + curve.path + "\"";
    return "animation \"" + clip.name + "\": " + what;
}

}  // namespace

void ClipPlayer::Start(std::shared_ptr<const AnimationClip> clip) {
    clip_ = std::move(clip);
    // Runs parallel to the clip's curves by index. Fresh bindings also forget what was reported,
    // so a restarted clip logs its missing targets again.
    bindings_.assign(clip_ ? clip_->curves.size() : 0, Binding{});
    time_ = 0;
    fresh_ = true;
    finished_ = false;
    // Tells a FireEvents that is still running that its clip was replaced, even when the same clip
    // is started again.
    ++generation_;
}

float ClipPlayer::normalizedTime() const {
    const double length = clip_ ? clip_->length : 1.0;
    // A clip of no length counts as complete, so exit times up to 1 are met at once and nothing
    // divides by zero.
    if (length <= 0) return 1.f;
    return static_cast<float>(time_ / length);
}

void ClipPlayer::Advance(GameObject& root, const Component& owner, float dt) {
    if (!clip_) {
        // A state without a clip still keeps time, with its length taken as one second, so an exit
        // time of 2 means two seconds.
        time_ += std::max(0.f, dt);
        return;
    }
    // The clip stays alive for this step even if an event starts another one.
    std::shared_ptr<const AnimationClip> clip = clip_;
    const double length = clip->length;
    const double from = time_;
    // Time never runs backwards: a negative step counts as 0.
    double to = from + std::max(0.f, dt);
    // The time then stays exactly at the length. Later steps write the last pose again but call no
    // event, since they cover no new time.
    if (!clip->loop && to >= length) {
        to = length;
        finished_ = true;
    }
    // The time beyond the limit is dropped, not caught up later. A loop of 0.5 s given a step of
    // 20 s moves on by 8 s.
    if (clip->loop && length > 0 && (to - from) > kMaxLoopsPerStep * length) to = from + kMaxLoopsPerStep * length;
    // Time and `fresh_` are settled before the handlers run. Written afterwards, they would
    // overwrite the state of a clip that a handler had just started.
    time_ = to;
    const bool includeFrom = fresh_;
    fresh_ = false;
    // The pose comes first, so handlers see the object as it is at the end of the step.
    ApplyPose(root);
    FireEvents(root, owner, from, to, includeFrom);
}

void ClipPlayer::ApplyPose(GameObject& root) {
    if (!clip_) return;
    double t = time_;
    if (clip_->loop && clip_->length > 0) {
        // With a length of 2, a time of 5 shows the pose at 1. A time of 4 gives 0, which the next
        // line turns into 2.
        t = std::fmod(time_, static_cast<double>(clip_->length));
        // The end of every loop shows the last key, not the first of the next loop.
        if (t == 0 && time_ > 0) t = clip_->length;
    }
    for (size_t i = 0; i < clip_->curves.size(); ++i) {
        const AnimationCurve& curve = clip_->curves[i];
        Binding& b = bindings_[i];
        if (!Bind(root, curve, b)) continue;
        ApplyCurve(curve, b, static_cast<float>(t));
    }
}

bool ClipPlayer::Bind(GameObject& root, const AnimationCurve& curve, Binding& b) {
    // A found target is kept until it is destroyed, so renaming or moving a child does not break a
    // running clip. Afterwards the refs are empty and the search runs again.
    if (b.object && (curve.target != CurveTarget::Field || b.component)) return true;
    GameObject* target = curve.path.empty() ? &root : root.FindChild(curve.path);
    if (!target) {
        if (!b.reported) Log::Error(Describe(*clip_, curve) + " is not a child of \"" + root.Path() + "\"");
        b.reported = true;
        return false;
    }
    if (curve.target == CurveTarget::Field) {
        Component* found = nullptr;
        const FieldInfo* field = nullptr;
        // Takes the first component that has the field. An empty component name in the curve
        // accepts any type, so the order of components decides between two that share a field
        // name.
        for (Component* c : target->GetComponents<Component>()) {
            if (!curve.component.empty() && c->type().name != curve.component) continue;
            if (const FieldInfo* f = c->type().FindField(curve.field)) {
                found = c;
                field = f;
                break;
            }
        }
        if (!found) {
            if (!b.reported) {
                std::string owner = curve.component.empty() ? "a component" : curve.component;
                Log::Error(Describe(*clip_, curve) + " has no " + owner + " with a field \"" + curve.field + "\"");
            }
            b.reported = true;
            return false;
        }
        b.component.Reset(found);
        b.field = field;
    }
    b.object.Reset(target);
    // Lets a target that is lost later be logged once more.
    b.reported = false;
    return true;
}

void ClipPlayer::ApplyCurve(const AnimationCurve& curve, Binding& b, float t) {
    float v[4] = {0, 0, 0, 0};
    curve.Sample(t, v);
    const int width = std::min(curve.width, 4);
    GameObject& target = *b.object;
    Transform& tr = target.transform();
    // Starts from the current value, so axes without keys keep what they have. Channel 1 with 2
    // turns (1, 5, 3) into (1, 2, 3). A scale with a single number sets x and y and leaves z
    // alone.
    auto writeVec = [&](Vec3 current, bool uniformScale) {
        float* c[3] = {&current.x, &current.y, &current.z};
        if (curve.channel >= 0)
            *c[curve.channel] = v[0];
        else if (uniformScale && width == 1)
            current.x = current.y = v[0];
        else
            for (int i = 0; i < std::min(width, 3); ++i) *c[i] = v[i];
        return current;
    };
    switch (curve.target) {
        case CurveTarget::Position:
            tr.SetLocalPosition(writeVec(tr.localPosition(), false));
            break;
        case CurveTarget::Scale:
            tr.SetLocalScale(writeVec(tr.localScale(), true));
            break;
        case CurveTarget::Rotation: {
            Vec3 e = tr.localEulerAngles();
            // Only the turn about z is animated; x and y are written back as read.
            tr.SetLocalEulerAngles({e.x, e.y, v[0]});
            break;
        }
        case CurveTarget::Active: {
            const bool on = v[0] >= 0.5f;
            // SetActive is called on a change only, not on every frame the curve holds its value.
            if (target.activeSelf() != on) target.SetActive(on);
            break;
        }
        case CurveTarget::Field: {
            Component& c = *b.component;
            // Every frame: the typed writer when the field's value type has one, JSON for the rest.
            if (b.field->animate) {
                b.field->animate(c, v, curve.channel, width);
                break;
            }
            // Reads the whole value, changes the keyed part and writes it back, so the channels
            // without keys survive.
            Json value = b.field->get(c);
            if (value.is_array()) {
                // Vectors and colours: the keyed channel, or as many leading channels as the keys hold.
                if (curve.channel >= 0) {
                    if (static_cast<size_t>(curve.channel) < value.size())
                        value[static_cast<size_t>(curve.channel)] = v[0];
                } else {
                    for (size_t i = 0; i < std::min(value.size(), static_cast<size_t>(width)); ++i) value[i] = v[i];
                }
            } else if (value.is_boolean()) {
                value = v[0] >= 0.5f;
            } else if (value.is_number_integer()) {
                // Rounds to the nearest, halves away from zero: 2.5 gives 3, where a plain cast
                // would give 2.
                value = static_cast<int>(std::lround(v[0]));
            } else if (value.is_number()) {
                value = v[0];
            } else {
                if (!b.reported)
                    Log::Error(Describe(*clip_, curve) + ": the field \"" + curve.field + "\" cannot be animated");
                b.reported = true;
                return;
            }
            if (auto err = b.field->set(c, value, TheCurveContext())) {
                if (!b.reported) Log::Error(Describe(*clip_, curve) + ": " + curve.field + ": " + *err);
                b.reported = true;
            }
            break;
        }
    }
}

// Calls the events in the span after `from` up to and including `to`, cycle by cycle in clip
// order. Leaving `from` out keeps an event on a step boundary from being called twice;
// `includeFrom` lets one at time 0 fire on a clip's first step.
void ClipPlayer::FireEvents(GameObject& root, const Component& owner, double from, double to, bool includeFrom) {
    std::shared_ptr<const AnimationClip> clip = clip_;
    if (clip->events.empty()) return;
    const unsigned generation = generation_;
    const Ref<GameObject> rootRef(root);
    const double length = clip->length;
    // The cycles the step touches; a clip that does not loop has one.
    long long firstCycle = 0, lastCycle = 0;
    if (clip->loop && length > 0) {
        // With a length of 2, a step from 3.5 to 6.1 touches cycles 1 to 3. An event at 0.5 falls
        // at 2.5, 4.5 and 6.5, and only 4.5 is due.
        firstCycle = static_cast<long long>(std::floor(from / length));
        lastCycle = static_cast<long long>(std::floor(to / length));
    }
    for (long long cycle = firstCycle; cycle <= lastCycle; ++cycle) {
        const double base = static_cast<double>(cycle) * length;
        for (const AnimationEvent& e : clip->events) {
            const double at = base + e.time;
            const bool due = (at > from || (includeFrom && at == from)) && at <= to;
            if (!due) continue;
            // An event at the very end of a loop is the same moment as the start of the next cycle: once.
            if (clip->loop && cycle > firstCycle && e.time >= length) continue;
            CallEvent(root, clip->name, e);
            // The handler may have started another clip, destroyed the object or disabled the
            // owner. In each case the remaining events no longer apply.
            if (generation != generation_ || !rootRef || !owner.isActiveAndEnabled()) return;
        }
    }
}

void ClipPlayer::CallEvent(GameObject& root, const std::string& clipName, const AnimationEvent& e) {
    // The receivers as they are now: a handler may add or destroy components.
    std::vector<Ref<Component>> receivers;
    for (Component* c : root.GetComponents<Component>())
        if (c->type().FindMethod(e.method)) receivers.emplace_back(c);
    if (receivers.empty()) {
        Log::Error("animation \"" + clipName + "\": event \"" + e.method + "\" has no receiver on \"" + root.Path() +
                   "\"");
        return;
    }
    for (const Ref<Component>& r : receivers) {
        Component* c = r.Get();
        // An earlier receiver of this same event may have destroyed this one.
        if (!c) continue;
        const MethodInfo* m = c->type().FindMethod(e.method);
        if (!Fits(e.given, m->arg)) {
            Log::Error("animation \"" + clipName + "\": event \"" + e.method + "\": " + c->type().name + " takes " +
                       KindName(m->arg) + ", the event gives " + KindName(e.given));
            continue;
        }
        MethodArg arg;
        // The method's own kind decides which member is filled, not the kind the event gives,
        // since the two may differ when Fits allows it.
        arg.kind = m->arg;
        switch (m->arg) {
            case ArgKind::None:
                break;
            case ArgKind::Int:
                arg.i = e.intArg;
                break;
            case ArgKind::Float:
                arg.f = e.floatArg;
                break;
            case ArgKind::String:
                arg.s = e.stringArg;
                break;
            case ArgKind::Object: {
                GameObject* o = nullptr;
                if (e.given == ArgKind::Object)
                    o = e.objectPath.empty() || e.objectPath == "." ? &root : root.FindChild(e.objectPath);
                if (e.given == ArgKind::Object && !o)
                    Log::Error("animation \"" + clipName + "\": event \"" + e.method + "\": \"" + e.objectPath +
                               "\" is not a child of \"" + root.Path() + "\"");
                // With no object given, or a path that was not found, the method is still called,
                // with an empty reference.
                arg.object.Reset(o);
                break;
            }
        }
        m->call(*c, arg);
    }
}

}  // namespace lumeko
