// Costs of what the player sees, headless at the default 540 x 960:
// - BM_HeadlessFrame: one whole frame of the demo scene (input, UI events and layout, updates, animation,
//   particles, drawing the world and the UI, visibility), with the picture caches warm;
// - BM_HeadlessFrame_Limit: the least a frame that covers the screen can cost here: one opaque copy of a
//   full-screen texture and the present, on the same software renderer;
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

constexpr int kWidth = 540, kHeight = 960;

std::unique_ptr<Engine> DemoWorld() {
    RegisterEngineTypes();
    RegisterUiTypes();
    RegisterAnimTypes();
    auto engine = std::make_unique<Engine>(Engine::Options{LUMEKO_CONTENT_DIR, 1, LUMEKO_DEVCONTENT_DIR});
    AnimationSystem::Of(*engine);
    std::string error;
    engine->AddSubsystem(std::make_unique<InputSystem>());
    auto& render =
        engine->AddSubsystem(std::make_unique<RenderSystem>(HeadlessDisplay::Create(kWidth, kHeight, error)));
    engine->AddSubsystem(std::make_unique<UiSystem>(&render));
    if (auto err = engine->LoadSceneNow("Demo")) return nullptr;
    return engine;
}

void BM_HeadlessFrame(benchmark::State& state) {
    auto engine = DemoWorld();
    if (!engine) {
        state.SkipWithError("cannot load the demo scene");
        return;
    }
    for (int i = 0; i < 120; ++i) engine->Frame(1.0 / 60.0);  // caches warm, particles at their steady count
    for (auto _ : state) engine->Frame(1.0 / 60.0);
    state.counters["draws"] = engine->GetSubsystem<RenderSystem>()->lastFrame().drawn;
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMillisecond);

void BM_HeadlessFrame_Limit(benchmark::State& state) {
    std::string error;
    auto display = HeadlessDisplay::Create(kWidth, kHeight, error);
    SDL_Renderer* r = display->renderer();
    SDL_Texture* screen = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kWidth, kHeight);
    SDL_SetTextureBlendMode(screen, SDL_BLENDMODE_NONE);
    for (auto _ : state) {
        SDL_RenderCopy(r, screen, nullptr, nullptr);
        display->Present();
    }
    SDL_DestroyTexture(screen);
}
BENCHMARK(BM_HeadlessFrame_Limit)->Unit(benchmark::kMillisecond);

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
