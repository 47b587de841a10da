// Costs of what the player sees, headless, at a phone's 540 x 960 and 1080 x 1920:
// - BM_HeadlessFrame/W/H: one whole frame of the demo scene while it plays (input, UI events and layout,
//   updates, animation, particles, drawing the world and the UI, visibility), with the picture caches warm;
// - BM_HeadlessFrame_Limit/W/H: copying a whole screen of pixels once (memcpy into the display's surface),
//   the cost of a frame that would redraw every pixel at no cost per pixel;
// - BM_SceneLoad: loading the demo scene in place of itself (reading, building, waking, destroying the old).
#include <benchmark/benchmark.h>

#include "platform/anim/AnimTypes.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/engine/Builtins.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiSystem.h"

namespace lumeko {
namespace {

#include <cstring>
#include <vector>

std::unique_ptr<Engine> DemoWorld(int width = 540, int height = 960) {
    RegisterEngineTypes();
    RegisterUiTypes();
    RegisterAnimTypes();
    auto engine = std::make_unique<Engine>(Engine::Options{LUMEKO_CONTENT_DIR, 1});
    AnimationSystem::Of(*engine);
    std::string error;
    engine->AddSubsystem(std::make_unique<InputSystem>());
    auto& render = engine->AddSubsystem(std::make_unique<RenderSystem>(HeadlessDisplay::Create(width, height, error)));
    engine->AddSubsystem(std::make_unique<UiSystem>(&render));
    if (auto err = engine->LoadSceneNow("Demo")) return nullptr;
    return engine;
}

void BM_HeadlessFrame(benchmark::State& state) {
    auto engine = DemoWorld(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!engine) {
        state.SkipWithError("cannot load the demo scene");
        return;
    }
    for (int i = 0; i < 120; ++i) engine->Frame(1.0 / 60.0);  // caches warm, particles at their steady count
    std::int64_t repainted = 0;
    for (auto _ : state) {
        engine->Frame(1.0 / 60.0);
        repainted += engine->GetSubsystem<RenderSystem>()->lastFrame().repainted;
    }
    state.counters["draws"] = engine->GetSubsystem<RenderSystem>()->lastFrame().drawn;
    // The share of the screen redrawn in an average frame.
    state.counters["redrawn"] = static_cast<double>(repainted) / static_cast<double>(state.iterations()) /
                                static_cast<double>(state.range(0) * state.range(1));
}
BENCHMARK(BM_HeadlessFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

void BM_HeadlessFrame_Limit(benchmark::State& state) {
    std::string error;
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    auto display = HeadlessDisplay::Create(w, h, error);
    SDL_Surface* screen = display->target();
    std::vector<Uint8> frame(static_cast<size_t>(screen->pitch) * static_cast<size_t>(h), 0x40);
    for (auto _ : state) {
        std::memcpy(screen->pixels, frame.data(), frame.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HeadlessFrame_Limit)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

void BM_SceneLoad(benchmark::State& state) {
    auto engine = DemoWorld();
    if (!engine) {
        state.SkipWithError("cannot load the demo scene");
        return;
    }
    for (auto _ : state) {
        if (engine->LoadSceneNow("Demo")) state.SkipWithError("the demo scene did not load");
    }
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumeko

BENCHMARK_MAIN();
