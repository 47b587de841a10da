// One attempt of each chapter level as the solver plays it (scene load, placement, Play, frames until the
// outcome is certain), against the bare physics it needs: the same level's world, placed and in play, stepped by Box2D
// alone for the same number of steps (BM_SolverAttempt/N against BM_SolverAttempt_Limit/N).
// BM_SolverWorkerAttempt/N is the attempt as the solver really runs it, in a worker process. The limit is
// reported at 1.3 times the bare steps, the most an attempt may cost: a ratio below 1 meets the goal.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>

#include "app/solve/LevelSolver.h"
#include "bench/solve/PlaceBest.h"
#include "level/ButtonAddController.h"
#include "level/StartControl.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/Physics2D.h"

namespace {

using namespace lumeko;
using namespace lumeko::solve;

constexpr double kGoal = 1.3;

struct Level {
    Survey survey;
    Placement best;
    Outcome outcome;
};

Session& TheSession() {
    static SessionPtr session = bench::OpenBenchSession();
    return *session;
}

// The level's first winning placement (or its first one), as the solver would play it.
const Level* Prepare(int number) {
    static std::map<int, Level> levels;
    if (auto it = levels.find(number); it != levels.end()) return &it->second;
    std::string error;
    auto survey = SurveyLevel(TheSession(), "Level " + std::to_string(number), error);
    if (!survey) return nullptr;
    Level level{*survey, {}, {}};
    auto placements = Placements(level.survey);
    if (placements.empty()) return nullptr;
    level.best = placements.front();
    auto outcomes = AttemptAll(TheSession(), level.survey, placements, 4, 2);
    for (size_t i = 0; i < placements.size(); ++i)
        if (outcomes[i].win) {
            level.best = placements[i];
            break;
        }
    level.outcome = Attempt(TheSession(), level.survey, level.best, {});
    return &levels.emplace(number, level).first->second;
}

void BM_SolverAttempt(benchmark::State& state) {
    const Level* level = Prepare(static_cast<int>(state.range(0)));
    if (!level) return state.SkipWithError("the level does not load");
    for (auto _ : state) benchmark::DoNotOptimize(Attempt(TheSession(), level->survey, level->best, {}));
    state.counters["steps"] = static_cast<double>(level->outcome.steps);
}

void BM_SolverAttempt_Limit(benchmark::State& state) {
    const Level* level = Prepare(static_cast<int>(state.range(0)));
    if (!level) return state.SkipWithError("the level does not load");
    Engine& engine = EngineOf(TheSession());
    for (auto _ : state) {
        // The level placed and in play, untimed; then only Box2D's steps are on the clock.
        engine.LoadSceneNow(level->survey.scene);
        for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60);
        if (StartControl* start = bench::PlaceBest(engine, level->best)) start->play();
        Physics2D::Of(engine).Prepare();
        b2World& world = Physics2D::Of(engine).world();
        const auto start = std::chrono::steady_clock::now();
        for (std::int64_t i = 0; i < level->outcome.steps; ++i) world.Step(0.02f, 8, 3);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds * kGoal);
    }
}

// Attempts as the solver plays them: handed to a worker process, its fork and the results' way back
// included (one worker, a batch of the same placement); "attempt" is the time of one of them.
void BM_SolverWorkerAttempt(benchmark::State& state) {
    const Level* level = Prepare(static_cast<int>(state.range(0)));
    if (!level) return state.SkipWithError("the level does not load");
    constexpr int kBatch = 32;
    const std::vector<Placement> batch(kBatch, level->best);
    for (auto _ : state) benchmark::DoNotOptimize(AttemptAll(TheSession(), level->survey, batch, 1, 2));
    state.counters["attempt"] =
        benchmark::Counter(kBatch, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_SolverAttempt)->DenseRange(1, 15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolverAttempt_Limit)->DenseRange(1, 15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolverWorkerAttempt)->Arg(1)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
