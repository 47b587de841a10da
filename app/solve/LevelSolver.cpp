#include "app/solve/LevelSolver.h"

#include <box2d/box2d.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>

#include "app/GameTypes.h"
#include "core/PlayMode.h"
#include "level/ButtonAddController.h"
#include "level/GameControl.h"
#include "level/HintAnswer.h"
#include "level/ItemPrice.h"
#include "level/Key.h"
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

struct Session {
    std::unique_ptr<Engine> engine;
    RenderSystem* render = nullptr;
};

namespace {

constexpr double kFrame = 1.0 / 60.0;  // the headless game's frame

void Walk(GameObject& object, const std::function<void(GameObject&)>& visit) {
    visit(object);
    for (int i = 0; i < object.childCount(); ++i) Walk(object.GetChild(i), visit);
}

template <class T>
std::vector<T*> SceneComponents(Engine& engine) {
    std::vector<T*> found;
    for (const auto& root : engine.roots())
        Walk(*root, [&](GameObject& o) {
            for (const auto& c : o.components())
                if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        });
    return found;
}

std::string PathOf(const GameObject& object) {
    std::string path = object.name();
    for (const GameObject* p = object.transform().parent() ? &object.transform().parent()->gameObject() : nullptr; p;
         p = p->transform().parent() ? &p->transform().parent()->gameObject() : nullptr)
        path = p->name() + "/" + path;
    return path;
}

// Nothing moves and nothing is due: no contact can begin any more, so no goal can be reached either.
bool Still(Engine& engine) {
    if (engine.HasPendingWork()) return false;
    for (const b2Body* b = Physics2D::Of(engine).world().GetBodyList(); b; b = b->GetNext())
        if (b->GetType() != b2_staticBody && b->IsEnabled() && b->IsAwake()) return false;
    return true;
}

}  // namespace

SessionPtr OpenSession(const std::filesystem::path& contentDir, const std::filesystem::path& devContentDir,
                       const std::filesystem::path& configDir, bool draw, int width, int height, std::string& error) {
    auto settings = BuildSettings::Load(configDir / "settings.json");
    if (!settings) {
        error = settings.error;
        return nullptr;
    }
    BuildSettings::SetMain(std::move(settings.settings));
    // Attempts must not touch anybody's saved progress, and forked workers must not share a database.
    SettingsStore::SetMain(SettingsStore::OpenInMemory());
    static std::once_flag registered;
    std::call_once(registered, [] { RegisterAllTypes(); });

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
        session->render = &engine.AddSubsystem(std::make_unique<RenderSystem>(std::move(display)));
        engine.AddSubsystem(std::make_unique<UiSystem>(session->render));
    }
    return session;
}

void CloseSession(Session* session) { delete session; }

Engine& EngineOf(Session& session) { return *session.engine; }

std::optional<Survey> SurveyLevel(Session& session, const std::string& scene, std::string& error) {
    Engine& engine = *session.engine;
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
            if (!item || !item->GetComponent<ItemPrice>() || !item->GetComponent<SpriteRenderer>()) continue;
            out.choices.push_back({static_cast<int>(i) + 1, item->name(), item->GetComponent<ItemPrice>()->Price});
        }
        s.slots.push_back(std::move(out));
    }
    if (auto hints = SceneComponents<HintAnswer>(engine); !hints.empty())
        s.hint = HintPlacement(s.slots, hints.front()->slots, hints.front()->items, s.hintError);
    return s;
}

Placement HintPlacement(const std::vector<Slot>& slots, const std::vector<std::string>& hintSlots,
                        const std::vector<std::string>& hintItems, std::string& error) {
    Placement hint(slots.size(), 0);
    for (size_t j = 0; j < hintSlots.size(); ++j) {
        const std::string item = j < hintItems.size() ? hintItems[j] : "";
        auto slot = std::find_if(slots.begin(), slots.end(), [&](const Slot& x) { return x.path == hintSlots[j]; });
        if (slot == slots.end()) {
            error = "the hint names no slot of the level: \"" + hintSlots[j] + "\"";
            continue;
        }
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
    std::function<void(size_t, int)> fill = [&](size_t i, int cost) {
        if (i == survey.slots.size()) {
            all.push_back(current);
            return;
        }
        const Slot& slot = survey.slots[i];
        if (!slot.necessary) {
            current[i] = 0;
            fill(i + 1, cost);
        }
        for (const Choice& c : slot.choices) {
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
        text += (i ? ", " : "") + path.substr(path.rfind('/') + 1) + "=" + item;
    }
    return text.empty() ? "(no slots)" : text;
}

Outcome Attempt(Session& session, const Survey& survey, const Placement& placement, const AttemptOptions& options) {
    Engine& engine = *session.engine;
    Outcome out;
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
    for (const auto& root : engine.roots())
        Walk(*root, [&](GameObject& o) {
            if (o.tag() == "movable" && o.activeInHierarchy()) movables.push_back(&o);
            for (const auto& c : o.components()) {
                Component* p = c.get();
                if (auto* t = dynamic_cast<ButtonAddController*>(p))
                    slots.push_back(t);
                else if (auto* t = dynamic_cast<GameControl*>(p))
                    controls.push_back(t);
                else if (auto* t = dynamic_cast<StartControl*>(p))
                    starts.push_back(t);
                else if (auto* t = dynamic_cast<Key*>(p))
                    keys.push_back(t);
                else if (auto* t = dynamic_cast<TreasureBox*>(p))
                    boxes.push_back(t);
            }
        });
    if (slots.size() != placement.size() || controls.empty() || starts.empty()) return out;
    std::vector<Ref<Key>> keyRefs(keys.begin(), keys.end());
    std::vector<Ref<TreasureBox>> boxRefs(boxes.begin(), boxes.end());
    GameControl& control = *controls.front();
    const int budget = control.levelCoin;
    for (size_t i = 0; i < slots.size(); ++i)
        if (placement[i] != 0 && slots[i]->selectElement(placement[i]) != 1) return out;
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
    const std::int64_t firstStep = physics.stepCount();
    std::vector<Ref<GameObject>> tracked(movables.begin(), movables.end());
    if (options.trace) options.trace->paths.assign(tracked.size(), {});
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
    for (; out.frames < limit; ++out.frames) {
        engine.Frame(kFrame);
        record();
        if (control._LevelEnded()) {
            if (options.runToResults && !control.resultsShown()) continue;
            out.stop = control.GameTime <= 0 ? "time" : "ended";
            break;
        }
        if (!options.runToResults && Still(engine)) {
            out.stop = "still";
            break;
        }
    }
    ++out.frames;
    for (const auto& k : keyRefs) out.keys += k && k->isCompleted() ? 1 : 0;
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
    std::int32_t playable, win, keys, cost, frames;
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
    w.timeLeft = o.timeLeft;
    w.steps = o.steps;
    w.hash = o.hash;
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
    o.timeLeft = w.timeLeft;
    o.steps = w.steps;
    o.hash = w.hash;
    o.stop.assign(w.stop, strnlen(w.stop, sizeof w.stop));
    return o;
}

}  // namespace

std::vector<Outcome> AttemptAll(Session& session, const Survey& survey, const std::vector<Placement>& placements,
                                int jobs, int framesBeforePlay) {
    std::vector<Outcome> results(placements.size());
    struct Worker {
        size_t index;
        int fd;
    };
    std::map<pid_t, Worker> running;
    size_t next = 0;
    jobs = std::max(1, jobs);
    while (next < placements.size() || !running.empty()) {
        while (next < placements.size() && static_cast<int>(running.size()) < jobs) {
            int fds[2];
            if (pipe(fds) != 0) {
                Log::Error(std::string("solver: pipe: ") + std::strerror(errno));
                return results;
            }
            pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                AttemptOptions options;
                options.framesBeforePlay = framesBeforePlay;
                Wire w = ToWire(Attempt(session, survey, placements[next], options));
                // Smaller than a pipe's atomic write: it is all there once the worker has ended.
                ssize_t n = write(fds[1], &w, sizeof w);
                _exit(n == static_cast<ssize_t>(sizeof w) ? 0 : 3);
            }
            close(fds[1]);
            if (pid < 0) {
                close(fds[0]);
                Log::Error(std::string("solver: fork: ") + std::strerror(errno));
                return results;
            }
            running[pid] = {next++, fds[0]};
        }
        int status = 0;
        pid_t done = waitpid(-1, &status, 0);
        if (done < 0) {
            if (errno == EINTR) continue;
            break;
        }
        auto it = running.find(done);
        if (it == running.end()) continue;
        Wire w{};
        ssize_t n = read(it->second.fd, &w, sizeof w);
        close(it->second.fd);
        Outcome o;
        o.playable = false;
        if (n == static_cast<ssize_t>(sizeof w) && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            o = FromWire(w);
        else
            o.stop = WIFSIGNALED(status) ? "crashed: signal " + std::to_string(WTERMSIG(status)) : "crashed";
        results[it->second.index] = o;
        running.erase(it);
    }
    return results;
}

}  // namespace lumeko::solve
