// Template files (resources/Prefabs): one object whose references are relative to its own root.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lumeko::Engine& engine = lumeko::fuzz::SharedEngine();
    // The loader reads templates from files only; a file in tmpfs costs a few microseconds.
    static const std::filesystem::path file = lumeko::fuzz::ScratchDir() / "Template.json";
    lumeko::fuzz::WriteFile(file, lumeko::fuzz::Text(data, size));
    auto result = lumeko::SceneBuilder::BuildTemplate(engine, file);
    if (result.root && result.error) std::abort();
    if (!result.root && !result.error) std::abort();
    if (result.root) static_cast<void>(lumeko::SceneBuilder::CopyTree(*result.root));
    return 0;
}
