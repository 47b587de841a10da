// Shared by the level benchmarks: the solver's session over the shipped content, and a loaded level's slots
// filled with a placement, as the solver orders them (the scene's order), without the solver's
// bookkeeping, so that only what a benchmark times is timed.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/solve/LevelSolver.h"
#include "level/ButtonAddController.h"
#include "level/StartControl.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace lumeko::bench {

/// A headless session at 540x960 over the build's content and settings, quiet; null (said on stderr) when
/// the content does not load. The program's benchmarks share one (a static of the caller's).
inline solve::SessionPtr OpenBenchSession() {
    Log::SetEcho(false);
    std::string error;
    solve::SessionPtr s = solve::OpenSession(LUMEKO_CONTENT_DIR, {}, LUMEKO_CONFIG_DIR, false, 540, 960, error);
    if (!s) std::fprintf(stderr, "bench: %s\n", error.c_str());
    return s;
}

/// Places the placement's items in the scene's slots and returns the level's play switch (nullptr for none).
inline StartControl* PlaceBest(Engine& engine, const solve::Placement& placement) {
    std::vector<ButtonAddController*> slots;
    std::vector<StartControl*> starts;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (auto* s = o.GetComponent<ButtonAddController>()) slots.push_back(s);
        if (auto* s = o.GetComponent<StartControl>()) starts.push_back(s);
        for (int i = 0; i < o.childCount(); ++i) walk(o.GetChild(i));
    };
    for (const auto& root : engine.roots()) walk(*root);
    for (size_t i = 0; i < slots.size() && i < placement.size(); ++i)
        if (placement[i]) slots[i]->selectElement(placement[i]);
    return starts.empty() ? nullptr : starts.front();
}

}  // namespace lumeko::bench
