// Costs of what the player sees, headless, at a phone's 540 x 960 and 1080 x 1920:
// - BM_HeadlessFrame/W/H: one whole frame of the demo scene while it plays (input, UI events and layout,
//   updates, animation, particles, drawing the world and the UI, visibility), with the picture caches warm;
// - BM_HeadlessFrame_Limit/W/H: copying a whole screen of pixels once (memcpy into the display's surface),
//   the cost of a frame that would redraw every pixel at no cost per pixel;
// - BM_LevelFrame/W/H: one whole frame of the game while "Level 1" is played (the real program headless,
//   Play pressed: physics, the level's controller and heads-up display, drawing), against the same
//   BM_LevelFrame_Limit/W/H, the screen-sized copy;
// - BM_SceneLoad: loading the demo scene in place of itself (reading, building, waking, destroying the old).
#include <benchmark/benchmark.h>

#include "app/App.h"
#include "level/ButtonAddController.h"
#include "platform/anim/AnimTypes.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/engine/Builtins.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

#include <unistd.h>
#include <filesystem>

namespace lumeko {
namespace {

#include <cstring>
#include <vector>

std::unique_ptr<Engine> DemoWorld(int width = 540, int height = 960) {
    RegisterEngineTypes();
    RegisterUiTypes();
    RegisterAnimTypes();
    auto engine = std::make_unique<Engine>(Engine::Options{LUMEKO_CONTENT_DIR, 1, LUMEKO_DEVCONTENT_DIR});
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

void ScreenCopy(benchmark::State& state);
void BM_HeadlessFrame_Limit(benchmark::State& state) { ScreenCopy(state); }
BENCHMARK(BM_HeadlessFrame_Limit)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// The copy of a whole screen, as a limit for the benchmark of the same arguments.
void ScreenCopy(benchmark::State& state) {
    std::string error;
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    auto display = HeadlessDisplay::Create(w, h, error);
    const PixelTarget screen = display->target();
    std::vector<std::uint8_t> frame(static_cast<size_t>(screen.pitch) * static_cast<size_t>(h), 0x40);
    for (auto _ : state) {
        std::memcpy(screen.pixels, frame.data(), frame.size());
        benchmark::ClobberMemory();
    }
}

// The game headless on "Level 1", its attempt started as a player starts it: the first item of the palette
// placed in the slot, then the Play button pressed.
void StartAttempt(App& app) {
    Engine& engine = app.engine();
    if (engine.LoadSceneNow("Level 1")) return;
    for (int i = 0; i < 10; ++i) app.Frame();  // the banner, the heads-up display and caches settle
    if (GameObject* slot = engine.FindPath("World/Slot"))
        if (auto* items = slot->GetComponent<ButtonAddController>()) items->selectElement(1);
    for (int i = 0; i < 10; ++i) app.Frame();
    if (GameObject* play = engine.FindPath("Level/Canvas/Play"))
        if (auto* button = play->GetComponent<Button>()) button->Press();
    for (int i = 0; i < 10; ++i) app.Frame();
}

void BM_LevelFrame(benchmark::State& state) {
    const auto dataDir = std::filesystem::temp_directory_path() / ("lumeko-bench-" + std::to_string(::getpid()));
    AppOptions options;
    options.dataDir = dataDir;
    options.contentDir = LUMEKO_CONTENT_DIR;
    options.configDir = LUMEKO_CONFIG_DIR;
    options.scene = "Level 1";
    options.headless = true;
    options.width = static_cast<int>(state.range(0));
    options.height = static_cast<int>(state.range(1));
    {
        App app(options);
        if (app.Start()) {
            state.SkipWithError("the game does not start");
        } else {
            // Five seconds of play, then the attempt starts again: every frame measured is a frame of play.
            constexpr int kPlayFrames = 300;
            int played = kPlayFrames;
            std::int64_t repainted = 0, frames = 0;
            for (auto _ : state) {
                if (played == kPlayFrames) {
                    state.PauseTiming();
                    StartAttempt(app);
                    played = 0;
                    state.ResumeTiming();
                }
                app.Frame();
                ++played;
                if (auto* render = app.engine().GetSubsystem<RenderSystem>()) {
                    repainted += render->lastFrame().repainted;
                    ++frames;
                }
            }
            if (frames > 0)
                state.counters["redrawn"] = static_cast<double>(repainted) / static_cast<double>(frames) /
                                            static_cast<double>(state.range(0) * state.range(1));
        }
    }
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_LevelFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);
void BM_LevelFrame_Limit(benchmark::State& state) { ScreenCopy(state); }
BENCHMARK(BM_LevelFrame_Limit)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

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
