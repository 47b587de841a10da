// Scene files: any text given to the scene loader gives a tree or an error naming the file, never a
// crash, a leak or a half-built tree.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lumeko::Engine& engine = lumeko::fuzz::SharedEngine();
    auto result = lumeko::SceneBuilder::BuildSceneText(engine, lumeko::fuzz::Text(data, size), "fuzz.json");
    if (result.error) {
        if (!result.roots.empty() || result.error->file != "fuzz.json") std::abort();
        return 0;
    }
    // What loaded must also copy: templates and Instantiate go through the same fields.
    for (const auto& root : result.roots) static_cast<void>(lumeko::SceneBuilder::CopyTree(*root));
    return 0;
}
