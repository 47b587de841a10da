// What a level's frame costs besides its physics, and what a level's first load costs besides a warm one.
//
// BM_FrameGameWork/N against BM_FrameGameWork_Limit/N: the frames of one attempt at level N as a player
// plays it (its first winning placement, Play, frames of one physics step each until the outcome is
// certain), with the UI's events and layout but without drawing. The figure is everything those frames
// do but Box2D's step (the components, the animation, the UI, the physics' bookkeeping around the step);
// the limit is the very same frames' Box2D steps, measured inside them by Box2D's own profile. Goal: 1x.
//
// BM_FirstLoad against BM_FirstLoad_Limit: loading "Level 1" and drawing its first frame in a new process
// that has drawn the home screen (as a player's game has when a level is tapped), against the same
// process's second load of it, once everything it reads is in memory, plus one 60 Hz frame of 16.7 ms: a
// first load may cost at most a frame more.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>

#include "app/solve/LevelSolver.h"
#include "bench/solve/PlaceBest.h"
#include "level/ButtonAddController.h"
#include "level/GameControl.h"
#include "level/StartControl.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace lumeko;
using namespace lumeko::solve;
using Clock = std::chrono::steady_clock;

Session& TheSession() {
    static SessionPtr session = [] {
        SessionPtr s = bench::OpenBenchSession();
        // The UI's events and layout run in a player's frame; only the drawing is left out.
        if (s) EngineOf(*s).AddSubsystem(std::make_unique<UiSystem>(nullptr));
        return s;
    }();
    return *session;
}

struct Level {
    Survey survey;
    Placement best;
    std::int64_t steps = 0;
};

// The level's first winning placement (or its first one).
const Level* Prepare(int number) {
    static std::map<int, Level> levels;
    if (auto it = levels.find(number); it != levels.end()) return &it->second;
    std::string error;
    auto survey = SurveyLevel(TheSession(), "Level " + std::to_string(number), error);
    if (!survey) return nullptr;
    auto placements = Placements(*survey);
    if (placements.empty()) return nullptr;
    Level level{*survey, placements.front(), 0};
    auto outcomes = AttemptAll(TheSession(), level.survey, placements, 4, 2);
    for (size_t i = 0; i < placements.size(); ++i)
        if (outcomes[i].win) {
            level.best = placements[i];
            break;
        }
    level.steps = Attempt(TheSession(), level.survey, level.best, {}).steps;
    return &levels.emplace(number, level).first->second;
}

// Loads the level, fills its slots, presses Play; untimed.
void Place(Engine& engine, const Level& level) {
    engine.LoadSceneNow(level.survey.scene);
    for (int i = 0; i < 3; ++i) engine.Frame(engine.fixedDeltaTime());
    StartControl* start = bench::PlaceBest(engine, level.best);
    engine.Frame(engine.fixedDeltaTime());
    if (start) start->play();
}

// One attempt's frames: seconds of the whole frames and of Box2D's steps inside them.
std::pair<double, double> PlayFrames(const Level& level) {
    Engine& engine = EngineOf(TheSession());
    Place(engine, level);
    b2World& world = Physics2D::Of(engine).world();
    double frames = 0, steps = 0;
    for (std::int64_t i = 0; i < level.steps; ++i) {
        const auto start = Clock::now();
        engine.Frame(engine.fixedDeltaTime());  // one physics step a frame
        frames += std::chrono::duration<double>(Clock::now() - start).count();
        steps += world.GetProfile().step / 1000.0;
    }
    return {frames, steps};
}

void BM_FrameGameWork(benchmark::State& state) {
    const Level* level = Prepare(static_cast<int>(state.range(0)));
    if (!level) return state.SkipWithError("the level does not load");
    for (auto _ : state) {
        const auto [frames, steps] = PlayFrames(*level);
        state.SetIterationTime(frames - steps);
    }
    state.counters["frames"] = static_cast<double>(level->steps);
}

void BM_FrameGameWork_Limit(benchmark::State& state) {
    const Level* level = Prepare(static_cast<int>(state.range(0)));
    if (!level) return state.SkipWithError("the level does not load");
    for (auto _ : state) state.SetIterationTime(PlayFrames(*level).second);
    state.counters["frames"] = static_cast<double>(level->steps);
}

// "Level 1" loaded and its first frame run (drawn); seconds.
double LoadLevel1(Engine& engine) {
    const auto start = Clock::now();
    engine.LoadSceneNow("Level 1");
    engine.Frame(engine.fixedDeltaTime());
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// In a new process of its own, as a player's game is: a session that draws, "Level 1" loaded once (the
// first load) and again (a warm one). Seconds of each.
bool LoadsInAFreshProcess(double& first, double& warm) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Log::SetEcho(false);
        std::string error;
        SessionPtr session = OpenSession(LUMEKO_CONTENT_DIR, {}, LUMEKO_CONFIG_DIR, true, 540, 960, error);
        double seconds[2] = {-1, -1};
        if (session) {
            // A player reaches the level from the home screen, which the game has drawn by then.
            EngineOf(*session).LoadSceneNow("Home");
            EngineOf(*session).Frame(EngineOf(*session).fixedDeltaTime());
            seconds[0] = LoadLevel1(EngineOf(*session));
            seconds[1] = LoadLevel1(EngineOf(*session));
        }
        (void)!write(fds[1], seconds, sizeof seconds);
        _exit(0);
    }
    close(fds[1]);
    double seconds[2] = {-1, -1};
    const bool ok = pid > 0 && read(fds[0], seconds, sizeof seconds) == sizeof seconds && seconds[0] >= 0;
    close(fds[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    first = seconds[0];
    warm = seconds[1];
    return ok;
}

void BM_FirstLoad(benchmark::State& state) {
    for (auto _ : state) {
        double first = 0, warm = 0;
        if (!LoadsInAFreshProcess(first, warm)) return state.SkipWithError("the loading process failed");
        state.SetIterationTime(first);
    }
}

void BM_FirstLoad_Limit(benchmark::State& state) {
    for (auto _ : state) {
        double first = 0, warm = 0;
        if (!LoadsInAFreshProcess(first, warm)) return state.SkipWithError("the loading process failed");
        state.SetIterationTime(warm + 1.0 / 60);
    }
}

BENCHMARK(BM_FirstLoad)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstLoad_Limit)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameGameWork)->Arg(1)->Arg(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameGameWork_Limit)->Arg(1)->Arg(15)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
