/*
 * Plays level scenes headless and finds out what each way of filling their slots leads to. A
 * session holds the engine; surveying a scene yields its slots, coin budget and time, placements
 * are enumerated from that survey, and each one is played in a newly loaded scene. A placement
 * matches slots by index alone, so the survey and the attempt must walk the scene in the same
 * order. To run many placements, the process forks once the session and survey exist, and the
 * children send fixed-size records through pipes to the parent's poll loop.
 */
#include "app/solve/LevelSolver.h"

#include <box2d/box2d.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>
#include <mutex>

#include "app/GameTypes.h"
#include "core/PlayMode.h"
#include "level/ButtonAddController.h"
#include "level/GameControl.h"
#include "level/HintAnswer.h"
#include "level/ItemPrice.h"
#include "level/Key.h"
#include "level/Settle.h"
#include "level/StartControl.h"
#include "level/TreasureBox.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/application/Application.h"
#include "platform/audio/AudioSystem.h"
#include "platform/config/BuildSettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Display.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiSystem.h"

namespace lumeko::solve {

// The engine owns the render system, so `render` is a borrowed pointer that dies with it. It stays
// null unless the session was opened with `draw`.
struct Session {
    std::unique_ptr<Engine> engine;
    RenderSystem* render = nullptr;
};

namespace {

constexpr double kFrame = 1.0 / 60.0;  // the headless game's frame

template <class F>
void Walk(GameObject& object, F& visit) {
    // Pre-order: an object comes before its children, and children go in index order. Slot indices
    // rest on this order, so changing it changes what a placement means.
    visit(object);
    for (int i = 0; i < object.childCount(); ++i) Walk(object.GetChild(i), visit);
}

template <class T>
std::vector<T*> SceneComponents(Engine& engine) {
    std::vector<T*> found;
    auto visit = [&](GameObject& o) {
        for (const auto& c : o.components())
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    };
    for (const auto& root : engine.roots()) Walk(*root, visit);
    return found;
}

std::string PathOf(const GameObject& object) {
    std::string path = object.name();
    // Climbs from parent to parent, putting each name in front: "Slot" under "World" becomes
    // "World/Slot", and a root gives just its own name.
    for (const GameObject* p = object.transform().parent() ? &object.transform().parent()->gameObject() : nullptr; p;
         p = p->transform().parent() ? &p->transform().parent()->gameObject() : nullptr)
        path = p->name() + "/" + path;
    return path;
}

}  // namespace

SessionPtr OpenSession(const std::filesystem::path& contentDir, const std::filesystem::path& devContentDir,
                       const std::filesystem::path& configDir, bool draw, int width, int height, std::string& error) {
    auto settings = BuildSettings::Load(configDir / "settings.json");
    // Checked before the main settings and store are replaced, so a bad settings file leaves both
    // as they were.
    if (!settings) {
        error = settings.error;
        return nullptr;
    }
    BuildSettings::SetMain(std::move(settings.settings));
    // Attempts must not touch anybody's saved progress, and forked workers must not share a database.
    SettingsStore::SetMain(SettingsStore::OpenInMemory());
    // Type registration is process-wide, so opening a second session must not repeat it.
    static std::once_flag registered;
    std::call_once(registered, [] { RegisterAllTypes(); });

    // From here on an early return also destroys the partly built engine, through the deleter of
    // SessionPtr.
    SessionPtr session(new Session);
    session->engine = std::make_unique<Engine>(Engine::Options{contentDir, 1, devContentDir});
    if (session->engine->contentError()) {
        error = "bad content: " + session->engine->contentError()->ToString();
        return nullptr;
    }
    Engine& engine = *session->engine;
    AnimationSystem::Of(engine);
    InstallPhysics(engine);
    AudioSystem::Install(engine, true);
    Application::Configure(true);
    if (draw) {
        auto display = HeadlessDisplay::Create(width, height, error);
        if (!display) return nullptr;
        // The render system is added before the UI system, which is built on its pointer. The
        // engine takes ownership and the session keeps only the address.
        session->render = &engine.AddSubsystem(std::make_unique<RenderSystem>(std::move(display)));
        engine.AddSubsystem(std::make_unique<UiSystem>(session->render));
    }
    return session;
}

// Session is an incomplete type in the header, so the delete has to happen here, where its
// destructor is known.
void CloseSession(Session* session) { delete session; }

Engine& EngineOf(Session& session) { return *session.engine; }

std::optional<Survey> SurveyLevel(Session& session, const std::string& scene, std::string& error) {
    Engine& engine = *session.engine;
    // A true result is the error; an empty one means the scene loaded.
    if (auto err = engine.LoadSceneNow(scene)) {
        error = err->ToString();
        return std::nullopt;
    }
    engine.Frame(kFrame);
    auto controls = SceneComponents<GameControl>(engine);
    if (controls.empty()) {
        error = "the scene \"" + scene + "\" has no level controller";
        return std::nullopt;
    }
    Survey s;
    s.scene = scene;
    s.budget = controls.front()->levelCoin;
    s.time = controls.front()->GameTime;
    s.keys = static_cast<int>(SceneComponents<Key>(engine).size());
    s.boxes = static_cast<int>(SceneComponents<TreasureBox>(engine).size());
    for (ButtonAddController* slot : SceneComponents<ButtonAddController>(engine)) {
        Slot out;
        out.path = PathOf(slot->gameObject());
        out.necessary = slot->isNecessary;
        // The codes the palette gives (its position in the slot's list + 1), for the entries it shows.
        for (size_t i = 0; i < slot->elements.size(); ++i) {
            GameObject* item = slot->elements[i].Get();
            // A skipped entry still uses up its position: if the second of three entries has no
            // price, the codes offered are 1 and 3. Renumbering them would make selectElement pick
            // the wrong item.
            if (!item || !item->GetComponent<ItemPrice>() || !item->GetComponent<SpriteRenderer>()) continue;
            out.choices.push_back({static_cast<int>(i) + 1, item->name(), item->GetComponent<ItemPrice>()->Price});
        }
        s.slots.push_back(std::move(out));
    }
    // With no HintAnswer in the scene the hint stays unset. A hint with mistakes is still set,
    // with the bad entries left at 0 and hintError filled.
    if (auto hints = SceneComponents<HintAnswer>(engine); !hints.empty())
        s.hint = HintPlacement(s.slots, hints.front()->slots, hints.front()->items, s.hintError);
    return s;
}

Placement HintPlacement(const std::vector<Slot>& slots, const std::vector<std::string>& hintSlots,
                        const std::vector<std::string>& hintItems, std::string& error) {
    // Starts with every slot empty, so whatever the hint does not name, or names wrongly, stays 0.
    Placement hint(slots.size(), 0);
    for (size_t j = 0; j < hintSlots.size(); ++j) {
        const std::string item = j < hintItems.size() ? hintItems[j] : "";
        auto slot = std::find_if(slots.begin(), slots.end(), [&](const Slot& x) { return x.path == hintSlots[j]; });
        if (slot == slots.end()) {
            error = "the hint names no slot of the level: \"" + hintSlots[j] + "\"";
            continue;
        }
        // Items are matched by name but stored by palette code, since the code is what an attempt
        // hands to the slot.
        auto choice =
            std::find_if(slot->choices.begin(), slot->choices.end(), [&](const Choice& c) { return c.name == item; });
        if (choice == slot->choices.end())
            error = "the hint puts \"" + item + "\" in \"" + hintSlots[j] + "\", which does not offer it";
        else
            hint[static_cast<size_t>(slot - slots.begin())] = choice->code;
    }
    return hint;
}

std::vector<Placement> Placements(const Survey& survey) {
    std::vector<Placement> all;
    Placement current(survey.slots.size(), 0);
    // Depth-first over the slots: `i` is the slot being decided and `cost` what the earlier ones
    // spent. Take a budget of 5, an optional slot with an item at 3, then a necessary slot with
    // items at 2 and 4. The result is (0,1), (0,2), (1,1); (1,2) would cost 7. A level without
    // slots yields one empty placement.
    std::function<void(size_t, int)> fill = [&](size_t i, int cost) {
        if (i == survey.slots.size()) {
            all.push_back(current);
            return;
        }
        const Slot& slot = survey.slots[i];
        // Only an optional slot may stay empty. A necessary slot with nothing affordable adds no
        // branch, which drops the whole prefix.
        if (!slot.necessary) {
            current[i] = 0;
            fill(i + 1, cost);
        }
        for (const Choice& c : slot.choices) {
            // Spending the budget exactly is allowed. The check cuts the branch here, before any
            // later slot is tried.
            if (cost + c.price > survey.budget) continue;
            current[i] = c.code;
            fill(i + 1, cost + c.price);
        }
        current[i] = 0;
    };
    fill(0, 0);
    return all;
}

std::string Describe(const Survey& survey, const Placement& placement) {
    std::string text;
    for (size_t i = 0; i < survey.slots.size() && i < placement.size(); ++i) {
        std::string item = "-";
        for (const Choice& c : survey.slots[i].choices)
            if (c.code == placement[i]) item = c.name;
        const std::string& path = survey.slots[i].path;
        // Only the last part of the path is shown: "World/Slot" gives "Slot". Without a slash
        // rfind returns npos, and npos + 1 wraps to 0, so the whole path is kept.
        text += (i ? ", " : "") + path.substr(path.rfind('/') + 1) + "=" + item;
    }
    return text.empty() ? "(no slots)" : text;
}

Outcome Attempt(Session& session, const Survey& survey, const Placement& placement, const AttemptOptions& options) {
    Engine& engine = *session.engine;
    Outcome out;
    // Set before the first early return, so every exit ahead of Play reports the placement as
    // unplayable.
    out.playable = false;
    if (engine.LoadSceneNow(survey.scene)) return out;
    for (int i = 0; i < options.framesBeforePlay; ++i) engine.Frame(kFrame);

    // One walk over the scene for everything the attempt reads.
    std::vector<ButtonAddController*> slots;
    std::vector<GameControl*> controls;
    std::vector<StartControl*> starts;
    std::vector<Key*> keys;
    std::vector<TreasureBox*> boxes;
    std::vector<GameObject*> movables;
    // By registered type: none of these has a subclass, and a pointer test is much cheaper than a cast
    // for each of the scene's components.
    const TypeInfo* slotType = &TypeRegistry::Global().Of<ButtonAddController>();
    const TypeInfo* controlType = &TypeRegistry::Global().Of<GameControl>();
    const TypeInfo* startType = &TypeRegistry::Global().Of<StartControl>();
    const TypeInfo* keyType = &TypeRegistry::Global().Of<Key>();
    const TypeInfo* boxType = &TypeRegistry::Global().Of<TreasureBox>();
    // The visit order matches the survey's, which is what lets placement[i] address slots[i].
    // Movables must be active at this moment; one activated later is not traced.
    auto visit = [&](GameObject& o) {
        if (o.tag() == "movable" && o.activeInHierarchy()) movables.push_back(&o);
        for (const auto& c : o.components()) {
            Component* p = c.get();
            const TypeInfo* type = &p->type();
            if (type == slotType)
                slots.push_back(static_cast<ButtonAddController*>(p));
            else if (type == controlType)
                controls.push_back(static_cast<GameControl*>(p));
            else if (type == startType)
                starts.push_back(static_cast<StartControl*>(p));
            else if (type == keyType)
                keys.push_back(static_cast<Key*>(p));
            else if (type == boxType)
                boxes.push_back(static_cast<TreasureBox*>(p));
        }
    };
    for (const auto& root : engine.roots()) Walk(*root, visit);
    // A placement made for another level would index the wrong slots, so the counts must agree
    // before anything is placed.
    if (slots.size() != placement.size() || controls.empty() || starts.empty()) return out;
    // References instead of raw pointers, because a key or box may be gone by the end of play; the
    // tally below tests each one first.
    std::vector<Ref<Key>> keyRefs(keys.begin(), keys.end());
    std::vector<Ref<TreasureBox>> boxRefs(boxes.begin(), boxes.end());
    GameControl& control = *controls.front();
    const int budget = control.levelCoin;
    // Must run before the items are chosen, so that each item is placed at the moved slot.
    for (const SlotNudge& n : options.nudges) {
        if (n.slot >= slots.size()) continue;
        Transform& t = slots[n.slot]->transform();
        t.SetPosition(t.position() + Vec3(n.shift.x, n.shift.y, 0));
        t.SetRotation(Quat::AngleZ(n.degrees) * t.rotation());
    }
    // Code 0 leaves a slot empty without calling it. For other codes, a result different from 1
    // ends the attempt as unplayable.
    for (size_t i = 0; i < slots.size(); ++i)
        if (placement[i] != 0 && slots[i]->selectElement(placement[i]) != 1) return out;
    // The price is read from the drop in the controller's coins: a budget of 10 with 4 left gives
    // a cost of 6.
    out.cost = budget - control.levelCoin;
    int errorCode = -1;
    if (!control.CanStart(errorCode)) return out;

    if (!options.screenshotAtPlay.empty() && session.render) {
        engine.Frame(kFrame);  // the placed items drawn where they stand
        std::string error;
        if (!session.render->display().SavePng(options.screenshotAtPlay, error)) Log::Error("solver: " + error);
    }
    starts.front()->play();
    out.playable = PlayMode::inPlayMode();
    if (!out.playable) return out;

    Physics2D& physics = Physics2D::Of(engine);
    // The step counter is already running before Play, so only the difference from here is
    // reported.
    const std::int64_t firstStep = physics.stepCount();
    std::vector<Ref<GameObject>> tracked(movables.begin(), movables.end());
    if (options.trace) options.trace->paths.assign(tracked.size(), {});
    // Called once before the first frame and once after each, so a body that lasts the whole
    // attempt has one point more than the frames run. A body that disappears gets no more points
    // and its path ends early.
    auto record = [&] {
        if (!options.trace) return;
        for (size_t i = 0; i < tracked.size(); ++i)
            if (tracked[i]) {
                Vec3 p = tracked[i]->transform().position();
                options.trace->paths[i].push_back({p.x, p.y});
            }
    };
    record();
    // The timer ends the level by itself; the bound only guards against a level that never ends.
    const int limit = static_cast<int>((survey.time + 10) / kFrame);
    out.stop = "limit";
    SettleWatch settle;
    for (; out.frames < limit; ++out.frames) {
        engine.Frame(kFrame);
        record();
        if (control._LevelEnded()) {
            // Skips the settle test as well, so settledFrame keeps the value it had when the level
            // ended.
            if (options.runToResults && !control.resultsShown()) continue;
            // Time left means the level ended by itself. With the timer used up, "settled" tells
            // that the world had come to rest earlier; this happens only with runToResults, as
            // otherwise settling stops the loop first.
            out.stop = control.GameTime <= 0 ? (out.settledFrame >= 0 ? "settled" : "time") : "ended";
            break;
        }
        // The game's own test: from here on nothing can change the outcome.
        if (out.settledFrame < 0 && settle.Settled(engine)) {
            out.settledFrame = out.frames;
            if (!options.runToResults) {
                out.stop = "still";
                break;
            }
        }
    }
    // After a break `frames` is the 0-based index of the frame just run, and adding one turns it
    // into a count.
    ++out.frames;
    for (const auto& k : keyRefs) out.keys += k && k->isCompleted() ? 1 : 0;
    // Assumes a win and looks for a reason against it: a missing box or an unfinished required
    // one. Keys and optional boxes do not decide it.
    out.win = true;
    for (const auto& b : boxRefs)
        if (!b || (b->isRequierd() && !b->isCompleted())) out.win = false;
    out.timeLeft = std::max(0.0f, control.GameTime);
    out.steps = physics.stepCount() - firstStep;
    out.hash = physics.StateHash();
    return out;
}

namespace {

// What a worker sends back: fixed fields, then the stop reason.
struct Wire {
    // Plain fixed-size members only, because the bytes are copied through a pipe. Sender and
    // receiver are forks of one process, so the layout agrees on both sides.
    std::int32_t playable, win, keys, cost, frames, settledFrame;
    float timeLeft;
    std::int64_t steps;
    std::uint64_t hash;
    char stop[16];
};

Wire ToWire(const Outcome& o) {
    Wire w{};
    w.playable = o.playable;
    w.win = o.win;
    w.keys = o.keys;
    w.cost = o.cost;
    w.frames = o.frames;
    w.settledFrame = o.settledFrame;
    w.timeLeft = o.timeLeft;
    w.steps = o.steps;
    w.hash = o.hash;
    // At most 15 characters are copied, and the zeroed struct supplies the terminator.
    std::strncpy(w.stop, o.stop.c_str(), sizeof w.stop - 1);
    return w;
}

Outcome FromWire(const Wire& w) {
    Outcome o;
    o.playable = w.playable;
    o.win = w.win;
    o.keys = w.keys;
    o.cost = w.cost;
    o.frames = w.frames;
    o.settledFrame = w.settledFrame;
    o.timeLeft = w.timeLeft;
    o.steps = w.steps;
    o.hash = w.hash;
    o.stop.assign(w.stop, strnlen(w.stop, sizeof w.stop));
    return o;
}

}  // namespace

std::vector<Outcome> AttemptAll(Session& session, const Survey& survey, const std::vector<Placement>& placements,
                                int jobs, int framesBeforePlay, const std::vector<std::vector<SlotNudge>>* nudges) {
    // A worker is forked once and plays a share of the placements one after another, each in a freshly
    // loaded scene: a fork costs several attempts, an attempt leaves nothing behind that the next one sees.
    // Each result goes back as soon as it is known, so a worker that crashes loses only the attempt it was
    // playing: that one is reported as crashed and a new worker takes over the rest of its share.
    std::vector<Outcome> results(placements.size());
    struct Record {
        std::uint64_t index;
        Wire wire;
    };
    static_assert(sizeof(Record) <= PIPE_BUF, "a record must reach the parent in one piece");
    struct Worker {
        pid_t pid;
        int fd;
        std::vector<size_t> share;  // the placements still to come, in order
        size_t done = 0;
    };
    std::vector<Worker> workers;
    auto launch = [&](std::vector<size_t> share) -> bool {
        // One pipe per worker: the parent keeps the read end, the child the write end.
        int fds[2];
        if (pipe(fds) != 0) {
            Log::Error(std::string("solver: pipe: ") + std::strerror(errno));
            return false;
        }
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            // The child inherits the read ends of the workers launched before it and has no use
            // for them.
            for (const Worker& w : workers) close(w.fd);
            AttemptOptions options;
            options.framesBeforePlay = framesBeforePlay;
            for (size_t index : share) {
                if (nudges) options.nudges = (*nudges)[index];
                Record r{index, ToWire(Attempt(session, survey, placements[index], options))};
                // _exit skips the exit handlers and stream buffers inherited from the parent,
                // which would otherwise run or be flushed again in each child.
                if (write(fds[1], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) _exit(3);
            }
            _exit(0);
        }
        // While the parent held a write end open, read would never report the end of the pipe and
        // a dead worker would go unnoticed.
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            Log::Error(std::string("solver: fork: ") + std::strerror(errno));
            return false;
        }
        workers.push_back({pid, fds[0], std::move(share)});
        return true;
    };
    jobs = std::max(1, std::min<int>(jobs, static_cast<int>(placements.size())));
    for (int w = 0; w < jobs; ++w) {
        std::vector<size_t> share;
        // Deals the placements out in turn: 7 of them on 3 workers give 0,3,6 then 1,4 then 2,5.
        // Indices within a share rise, and the parent expects records in that order.
        for (size_t i = static_cast<size_t>(w); i < placements.size(); i += static_cast<size_t>(jobs))
            share.push_back(i);
        if (!launch(std::move(share))) break;
    }
    while (!workers.empty()) {
        std::vector<pollfd> fds;
        for (const Worker& w : workers) fds.push_back({w.fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            Log::Error(std::string("solver: poll: ") + std::strerror(errno));
            break;
        }
        // Runs backwards because a finished worker is erased and its replacement appended; both
        // leave the entries below `k` matching their pollfd.
        for (size_t k = fds.size(); k-- > 0;) {
            if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = workers[k];
            Record r{};
            ssize_t n = read(w.fd, &r, sizeof r);
            if (n < 0 && errno == EINTR) continue;
            // Accepts only a whole record for the next placement of this worker's share. Anything
            // else, including end of file, is treated as the worker's end.
            if (n == static_cast<ssize_t>(sizeof r) && w.done < w.share.size() && r.index == w.share[w.done]) {
                results[r.index] = FromWire(r.wire);
                ++w.done;
                continue;
            }
            // The end of the worker, normal or not.
            close(w.fd);
            int status = 0;
            // Collects the child so it does not stay a zombie, and yields the status that tells a
            // signal from an exit.
            while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {}
            // Moved out first, since erasing the entry makes `w` refer to something else.
            Worker ended = std::move(w);
            workers.erase(workers.begin() + static_cast<std::ptrdiff_t>(k));
            if (ended.done >= ended.share.size()) continue;
            // The first placement without a record is the one being played when the worker ended.
            Outcome& o = results[ended.share[ended.done]];
            o = Outcome{};
            o.playable = false;
            o.stop = WIFSIGNALED(status) ? "crashed: signal " + std::to_string(WTERMSIG(status)) : "crashed";
            // The + 1 leaves out the failed placement, so it is not tried again and each relaunch
            // has less to do. With share 1,4,7 and one result in, 4 is marked crashed and 7 goes
            // to a new worker.
            std::vector<size_t> rest(ended.share.begin() + static_cast<std::ptrdiff_t>(ended.done) + 1,
                                     ended.share.end());
            if (!rest.empty()) launch(std::move(rest));
        }
    }
    return results;
}

}  // namespace lumeko::solve
