// Scene loading, each figure beside a limit measured in the same run (BM_X against BM_X_Limit):
// - a generated scene of N objects (a quarter of them template instances with overrides) built from its
//   text, against parsing that text as JSON alone: what building the tree costs on top of reading it;
// - every scene of the build's content, loaded as the game loads it (file, tree, world, the old scene
//   torn down), against reading and parsing its file.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameTypes.h"
#include "platform/config/BuildSettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneBuilder.h"
#include "platform/store/SettingsStore.h"

namespace {

std::string GeneratedScene(int objects) {
    nlohmann::json list = nlohmann::json::array();
    list.push_back({{"name", "Main Camera"}, {"position", {0, 0, -10}}});
    for (int i = 0; i < objects; ++i) {
        const std::string name = "Object" + std::to_string(i);
        if (i % 4 == 3) {
            list.push_back({{"template", "Prefabs/Item"},
                            {"name", name},
                            {"position", {i % 20, i / 20}},
                            {"overrides", {{"Shadow", {{"active", true}}}}}});
        } else {
            list.push_back({{"name", name},
                            {"tag", "block"},
                            {"position", {i % 20, i / 20, 0}},
                            {"rotation", i % 360},
                            {"scale", {1, 2}},
                            {"components", {{{"type", "Rotator"}, {"degreesPerSecond", i}}}},
                            {"children", {{{"name", "Child"}, {"position", {0.5, 0}}}}}});
        }
    }
    return nlohmann::json{{"objects", list}}.dump(1);
}

lumeko::Engine& BenchEngine() {
    static std::unique_ptr<lumeko::Engine> engine = [] {
        lumeko::Log::SetEcho(false);
        lumeko::RegisterAllTypes();
        return std::make_unique<lumeko::Engine>(lumeko::Engine::Options{LUMEKO_BENCH_ENGINE_CONTENT, 1});
    }();
    return *engine;
}

void BM_SceneLoad(benchmark::State& state) {
    lumeko::Engine& engine = BenchEngine();
    const std::string text = GeneratedScene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto result = lumeko::SceneBuilder::BuildSceneText(engine, text, "bench.json");
        if (result.error) {
            state.SkipWithError(result.error->ToString().c_str());
            break;
        }
        benchmark::DoNotOptimize(result.roots.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SceneLoad)->Arg(50)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_SceneLoad_Limit(benchmark::State& state) {
    const std::string text = GeneratedScene(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SceneLoad_Limit)->Arg(50)->Arg(400)->Unit(benchmark::kMicrosecond);

// Leaving a scene of many root objects (a level that spawned thousands of pieces): loading the next scene
// destroys them all, and so does closing the game. Linear in the number of roots, not quadratic.
void BM_SceneUnload(benchmark::State& state) {
    lumeko::Engine& engine = BenchEngine();
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < state.range(0); ++i) lumeko::GameObject::Create("Piece");
        state.ResumeTiming();
        if (auto error = engine.LoadSceneNow("Empty")) {
            state.SkipWithError(error->ToString().c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SceneUnload)->Arg(10000)->Arg(80000)->Unit(benchmark::kMillisecond);

void BM_EngineTeardown(benchmark::State& state) {
    BenchEngine();  // types registered
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<lumeko::Engine>(lumeko::Engine::Options{LUMEKO_BENCH_ENGINE_CONTENT, 1});
        for (int i = 0; i < state.range(0); ++i) lumeko::GameObject::Create("Piece");
        state.ResumeTiming();
        engine.reset();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EngineTeardown)->Arg(10000)->Arg(80000)->Unit(benchmark::kMillisecond);

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One pair per scene of the build, so new levels join the table as they are added.
void RegisterContentScenes() {
    static lumeko::Engine* game = [] {
        lumeko::Log::SetEcho(false);
        // The game's scenes read the saved progress as they wake (the chapter menu, the level controller).
        lumeko::SettingsStore::SetMain(lumeko::SettingsStore::OpenInMemory());
        lumeko::BuildSettings::SetMain(lumeko::BuildSettings::FromValues({{"securePrefsPass", "benchmarkpassphrase"}}));
        lumeko::RegisterAllTypes();
        return new lumeko::Engine(lumeko::Engine::Options{LUMEKO_CONTENT_DIR, 1, LUMEKO_DEVCONTENT_DIR});
    }();
    if (game->contentError()) return;
    for (const std::string& name : game->content().SceneNames()) {
        const std::filesystem::path file = *game->content().ScenePath(name);
        benchmark::RegisterBenchmark(("BM_ContentSceneLoad/" + name).c_str(), [name](benchmark::State& state) {
            for (auto _ : state) {
                if (auto error = game->LoadSceneNow(name)) {
                    state.SkipWithError(error->ToString().c_str());
                    break;
                }
            }
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_ContentSceneLoad_Limit/" + name).c_str(), [file](benchmark::State& state) {
            for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(ReadFile(file)));
        })->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RegisterContentScenes();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
