// A scene file loaded into the running game, the way the game loads its levels, then played for a few
// frames: every component comes into the world (Awake, OnEnable, Start), finds its sprites, sounds and
// animations, steps physics, lays out UI and draws. Bad content must give an error and leave the game
// where it was, never crash it.
#include <cstdlib>
#include <memory>

#include "app/App.h"
#include "fuzz/FuzzSupport.h"
#include "platform/engine/Engine.h"

#ifndef LUMEKO_FUZZ_CONTENT_DIR
#error "LUMEKO_FUZZ_CONTENT_DIR must name the game's content folder"
#endif
#ifndef LUMEKO_FUZZ_CONFIG_DIR
#error "LUMEKO_FUZZ_CONFIG_DIR must name the build settings folder"
#endif

namespace {

lumeko::App& Game() {
    // Leaked on purpose, like the shared engine: one game for the whole run.
    static lumeko::App* app = [] {
        lumeko::fuzz::Quiet();
        lumeko::AppOptions o;
        o.dataDir = lumeko::fuzz::ScratchDir() / "data";
        o.contentDir = LUMEKO_FUZZ_CONTENT_DIR;
        o.devContentDir = LUMEKO_FUZZ_DEVCONTENT_DIR;
        o.configDir = LUMEKO_FUZZ_CONFIG_DIR;
        o.headless = true;
        o.width = 90;  // small: the picture is not what is under test, and drawing it costs the most
        o.height = 160;
        auto* a = new lumeko::App(o);
        if (a->Start()) std::abort();
        return a;
    }();
    return *app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lumeko::App& game = Game();
    lumeko::Engine& engine = game.engine();
    static const std::filesystem::path file = lumeko::fuzz::ScratchDir() / "Fuzz.json";
    lumeko::fuzz::WriteFile(file, lumeko::fuzz::Text(data, size));
    engine.content().AddScene("Fuzz", file);

    const std::string before = engine.activeSceneName();
    if (auto error = engine.LoadSceneNow("Fuzz")) {
        if (engine.activeSceneName() != before) std::abort();  // a failed load changes nothing
        return 0;
    }
    for (int frame = 0; frame < 3; ++frame) game.Frame();
    return 0;
}
