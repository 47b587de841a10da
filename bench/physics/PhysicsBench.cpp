// One engine frame of a physics scene, against raw Box2D stepping the same world in the same run
// (BM_EngineStep/N against BM_EngineStep_Limit/N): what the components, the transform sync both ways, the
// contact reports and the frame around the step cost on top of the solver.
//
// The scene: N bodies (circles and boxes) in a walled pit, gravity flipping every second so that the pile
// never rests. Both sides build the same bodies in the same order and take the same steps; at start-up the
// program checks that they end in the same state, bit for bit, so the two figures measure the same work.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

using namespace lumeko;

constexpr int kSteps = 1500;  // per repetition: 30 s of play
constexpr int kFlipEvery = 50;

struct BodyPlan {
    Vec2 at;
    bool circle;
};
struct WallPlan {
    Vec2 at, size;
};

std::vector<BodyPlan> Bodies(int n) {
    std::vector<BodyPlan> out;
    const int perRow = 12;
    for (int i = 0; i < n; ++i)
        out.push_back(
            {{-11.f + 2.f * static_cast<float>(i % perRow), 2.f + 1.6f * static_cast<float>(i / perRow)}, i % 2 == 0});
    return out;
}
const WallPlan kWalls[] = {{{0, -1}, {28, 2}}, {{-13.5f, 30}, {1, 64}}, {{13.5f, 30}, {1, 64}}, {{0, 61}, {28, 2}}};

Vec2 Gravity(int step) { return (step / kFlipEvery) % 2 == 0 ? Vec2{0, -50} : Vec2{0, 50}; }

std::uint64_t Hash(b2World& world) {
    // Creation order: the world lists the newest body first.
    std::vector<b2Body*> bodies;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
    std::uint64_t h = 14695981039346656037ull;
    for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) {
        const b2Body* b = *it;
        for (float v : {b->GetPosition().x, b->GetPosition().y, b->GetAngle(), b->GetLinearVelocity().x,
                        b->GetLinearVelocity().y, b->GetAngularVelocity()}) {
            std::uint32_t bits;
            std::memcpy(&bits, &v, 4);
            for (int i = 0; i < 4; ++i) {
                h ^= (bits >> (8 * i)) & 0xffu;
                h *= 1099511628211ull;
            }
        }
    }
    return h;
}

/// The scene made of engine objects and components, as a level's data would make it.
struct EngineScene {
    explicit EngineScene(int n) {
        Log::SetEcho(false);
        RegisterPhysicsTypes();
        engine = std::make_unique<Engine>();
        for (const BodyPlan& s : Bodies(n)) {
            GameObject& g = GameObject::Create("Body");
            g.transform().SetLocalPosition(Vec3(s.at));
            g.AddComponent<Rigidbody2D>();
            if (s.circle)
                g.AddComponent<CircleCollider2D>().SetRadius(0.6f);
            else
                g.AddComponent<BoxCollider2D>().SetSize({1.2f, 1.2f});
        }
        for (const WallPlan& w : kWalls) {
            GameObject& g = GameObject::Create("Wall");
            g.transform().SetLocalPosition(Vec3(w.at));
            g.AddComponent<BoxCollider2D>().SetSize(w.size);
        }
        Physics2D::SetGravity(Gravity(0));
    }
    void Step() {
        if (step > 0 && step % kFlipEvery == 0) Physics2D::SetGravity(Gravity(step));
        engine->Frame(engine->fixedDeltaTime());
        ++step;
    }
    std::unique_ptr<Engine> engine;
    int step = 0;
};

/// The same world made directly: the bodies, fixtures and masses the engine would make, nothing around them.
struct RawScene {
    explicit RawScene(int n) : world(b2Vec2(0, 0)) {
        auto box = [](Vec2 size) {
            b2PolygonShape p;
            b2Vec2 v[4] = {{-size.x / 2, -size.y / 2},
                           {size.x / 2, -size.y / 2},
                           {size.x / 2, size.y / 2},
                           {-size.x / 2, size.y / 2}};
            p.Set(v, 4);
            return p;
        };
        b2FixtureDef fd;
        fd.friction = 0.4f;
        fd.density = 1;
        for (const BodyPlan& s : Bodies(n)) {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            bd.position = {s.at.x, s.at.y};
            b2Body* b = world.CreateBody(&bd);
            b2CircleShape c;
            c.m_radius = 0.6f;
            b2PolygonShape p = box({1.2f, 1.2f});
            fd.shape = s.circle ? static_cast<const b2Shape*>(&c) : &p;
            b->CreateFixture(&fd);
            // The engine's mass rule: the shape's inertia scaled to a mass of 1.
            b2MassData md, sum;
            b->GetFixtureList()->GetMassData(&md);
            sum.mass = md.mass;
            sum.center = md.mass * md.center;
            sum.center *= 1.f / sum.mass;
            sum.I = md.I * (1.f / sum.mass);
            sum.mass = 1;
            b->SetMassData(&sum);
            bodies.push_back(b);
        }
        for (const WallPlan& w : kWalls) {
            b2BodyDef bd;
            bd.position = {w.at.x, w.at.y};
            b2Body* b = world.CreateBody(&bd);
            b2PolygonShape p = box(w.size);
            fd.shape = &p;
            b->CreateFixture(&fd);
        }
        world.SetGravity({Gravity(0).x, Gravity(0).y});
    }
    void Step() {
        if (step > 0 && step % kFlipEvery == 0) {
            Vec2 g = Gravity(step);
            world.SetGravity({g.x, g.y});
            for (b2Body* b : bodies) b->SetAwake(true);
        }
        world.Step(0.02f, 8, 3);
        ++step;
    }
    b2World world;
    std::vector<b2Body*> bodies;
    int step = 0;
};

void BM_EngineStep(benchmark::State& state) {
    EngineScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.Step();
    state.counters["bodies"] = static_cast<double>(state.range(0));
}

void BM_EngineStep_Limit(benchmark::State& state) {
    RawScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.Step();
    state.counters["bodies"] = static_cast<double>(state.range(0));
}

BENCHMARK(BM_EngineStep)->Arg(20)->Arg(200)->Iterations(kSteps)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineStep_Limit)->Arg(20)->Arg(200)->Iterations(kSteps)->Repetitions(5)->Unit(benchmark::kMicrosecond);

/// Both sides must do the same work, or the ratio means nothing.
bool SameWork() {
    for (int n : {20, 200}) {
        EngineScene e(n);
        RawScene r(n);
        for (int i = 0; i < kSteps; ++i) {
            e.Step();
            r.Step();
        }
        std::uint64_t he = Physics2D::Of(*e.engine).StateHash(), hr = Hash(r.world);
        if (he != hr) {
            std::fprintf(stderr, "the engine and the raw world diverged with %d bodies (%016llx, %016llx)\n", n,
                         static_cast<unsigned long long>(he), static_cast<unsigned long long>(hr));
            return false;
        }
    }
    return true;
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
