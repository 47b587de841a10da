// Shared by the level benchmarks: a loaded level's slots filled with a placement, as the solver orders
// them (the scene's order), without the solver's bookkeeping, so that only what a benchmark times is timed.
#pragma once

#include <functional>
#include <vector>

#include "app/solve/LevelSolver.h"
#include "level/ButtonAddController.h"
#include "level/StartControl.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace lumeko::bench {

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
