// One attempt at "Level 1" as the game runs it headless without drawing, against the same number of bare
// physics steps of the same world in the same run (BM_LevelAttempt against BM_LevelAttempt_Limit): what the
// scene load, the level template, the controller, the slots, the objectives and the frame around the step
// cost on top of the solver. The goal is at most 1.3 times the bare steps.
//
// The attempt: the scene loads as level launching loads it, the ramp goes into the slot, Play is pressed,
// and frames of one physics step each run until the results open. The bare side copies the attempt's world
// as it stands at Play (every body, fixture and mass, in creation order) into a plain Box2D world and steps
// it as many times; at start-up the program checks that the copy ends where the attempt's world ends.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "app/GameTypes.h"
#include "core/PlayerStatus.h"
#include "level/ButtonAddController.h"
#include "level/GameControl.h"
#include "level/StartControl.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/config/BuildSettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/Physics2D.h"
#include "platform/store/SettingsStore.h"
#include "progress/LevelChapterController.h"

namespace {

using namespace lumeko;

/// The program's world for level play, without a screen, a sound card or outside services.
struct Game {
    Game() {
        Log::SetEcho(false);
        SettingsStore::SetMain(SettingsStore::OpenInMemory());
        BuildSettings::SetMain(BuildSettings::FromValues({{"securePrefsPass", "benchmarkpassphrase"}}));
        RegisterAllTypes();
        engine = std::make_unique<Engine>(Engine::Options{LUMEKO_CONTENT_DIR});
        AnimationSystem::Of(*engine);
        InstallPhysics(*engine);
    }
    ~Game() {
        engine.reset();
        SettingsStore::SetMain(nullptr);
    }
    /// Loads the level and presses Play with the ramp in the slot; the world stands at Play afterwards.
    GameControl& Prepare() {
        PlayerStatus::Instance().SetCurrentLevel(
            LevelChapterController::Instance().GetChaptersArray()[0]->levelsArray[0]);
        engine->LoadSceneNow("Level 1");
        Frame();
        GameObject::Find("Slot")->GetComponent<ButtonAddController>()->selectElement(1);
        Frame();  // as a player's next press comes frames later: the placed item is in the world by then
        GameObject::Find("Play")->GetComponent<StartControl>()->play();
        return *GameObject::Find("GameControl")->GetComponent<GameControl>();
    }
    /// Plays until the results open; the number of frames (each one physics step).
    int Attempt() {
        GameControl& control = Prepare();
        int steps = 0;
        while (!control.resultsShown() && steps < 5000) {
            Frame();
            ++steps;
        }
        return steps;
    }
    void Frame() { engine->Frame(engine->fixedDeltaTime()); }
    std::unique_ptr<Engine> engine;
};

/// A plain Box2D world with the same bodies, fixtures, masses and gravity as `from`, in creation order.
std::unique_ptr<b2World> CopyWorld(b2World& from) {
    auto world = std::make_unique<b2World>(from.GetGravity());
    std::vector<b2Body*> bodies;
    for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
    for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) {
        const b2Body* src = *it;
        b2BodyDef bd;
        bd.type = src->GetType();
        bd.position = src->GetPosition();
        bd.angle = src->GetAngle();
        bd.linearVelocity = src->GetLinearVelocity();
        bd.angularVelocity = src->GetAngularVelocity();
        bd.linearDamping = src->GetLinearDamping();
        bd.angularDamping = src->GetAngularDamping();
        bd.gravityScale = src->GetGravityScale();
        bd.fixedRotation = src->IsFixedRotation();
        bd.bullet = src->IsBullet();
        bd.awake = src->IsAwake();
        bd.enabled = src->IsEnabled();
        b2Body* dst = world->CreateBody(&bd);
        std::vector<const b2Fixture*> fixtures;
        for (const b2Fixture* f = src->GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
        for (auto f = fixtures.rbegin(); f != fixtures.rend(); ++f) {
            b2FixtureDef fd;
            fd.shape = (*f)->GetShape();
            fd.friction = (*f)->GetFriction();
            fd.restitution = (*f)->GetRestitution();
            fd.density = (*f)->GetDensity();
            fd.isSensor = (*f)->IsSensor();
            fd.filter = (*f)->GetFilterData();
            dst->CreateFixture(&fd);
        }
        b2MassData md;
        src->GetMassData(&md);
        if (src->GetType() == b2_dynamicBody) dst->SetMassData(&md);
    }
    return world;
}

int StepsOfOneAttempt() {
    static const int steps = [] {
        Game g;
        return g.Attempt();
    }();
    return steps;
}

void BM_LevelAttempt(benchmark::State& state) {
    Game game;
    int steps = 0;
    for (auto _ : state) steps = game.Attempt();
    state.counters["steps"] = steps;
}

void BM_LevelAttempt_Limit(benchmark::State& state) {
    Game game;
    game.Prepare();
    b2World& at = Physics2D::Of(*game.engine).world();
    const int steps = StepsOfOneAttempt();
    for (auto _ : state) {
        state.PauseTiming();
        auto world = CopyWorld(at);
        state.ResumeTiming();
        for (int i = 0; i < steps; ++i) world->Step(0.02f, 8, 3);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["steps"] = steps;
}

BENCHMARK(BM_LevelAttempt)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelAttempt_Limit)->Repetitions(5)->Unit(benchmark::kMillisecond);

/// The bare steps must be the attempt's own physics, or the ratio means nothing: the copy of the world at
/// Play, stepped as often as the attempt, must put the ball where the attempt did.
bool SameWork() {
    Game game;
    game.Prepare();
    auto copy = CopyWorld(Physics2D::Of(*game.engine).world());
    GameControl& control = *GameObject::Find("GameControl")->GetComponent<GameControl>();
    int steps = 0;
    while (!control.resultsShown() && steps < 5000) {
        game.Frame();
        copy->Step(0.02f, 8, 3);
        ++steps;
    }
    if (!control.resultsShown()) {
        std::fprintf(stderr, "the attempt never reached its results\n");
        return false;
    }
    const Vec3 ball = GameObject::Find("Ball")->transform().position();
    for (b2Body* b = copy->GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() != b2_dynamicBody) continue;
        const b2Vec2 p = b->GetPosition();
        if (std::memcmp(&p.x, &ball.x, sizeof p.x) == 0 && std::memcmp(&p.y, &ball.y, sizeof p.y) == 0) return true;
        std::fprintf(stderr, "the copied world's ball ended at (%g, %g), the attempt's at (%g, %g)\n", p.x, p.y, ball.x,
                     ball.y);
        return false;
    }
    std::fprintf(stderr, "the copied world has no ball\n");
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (!SameWork()) return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
