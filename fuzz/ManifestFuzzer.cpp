// content/manifest.json: the scene table of the build. Whatever it says, the index stays inside the
// content folder, and every scene it lists loads or fails with a message.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"

namespace {

const std::filesystem::path& ContentDir() {
    static const std::filesystem::path dir = [] {
        const std::filesystem::path d = lumeko::fuzz::ScratchDir() / "content";
        std::filesystem::create_directories(d / "scenes");
        std::filesystem::create_directories(d / "resources" / "Prefabs");
        lumeko::fuzz::WriteFile(d / "scenes" / "A.json", R"({"objects": [{"name": "A"}]})");
        lumeko::fuzz::WriteFile(d / "scenes" / "B.json", R"({"objects": [{"template": "Prefabs/P"}]})");
        lumeko::fuzz::WriteFile(d / "scenes" / "Bad.json", R"({"objects": [)");
        lumeko::fuzz::WriteFile(d / "resources" / "Prefabs" / "P.json", R"({"name": "P"})");
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lumeko::fuzz::SharedEngine();  // registers the component types and quiets the log
    const std::filesystem::path& dir = ContentDir();
    lumeko::fuzz::WriteFile(dir / "manifest.json", lumeko::fuzz::Text(data, size));

    std::optional<lumeko::ContentError> error;
    lumeko::Content content = lumeko::Content::Load(dir, error);
    if (error) {
        if (!content.SceneNames().empty()) std::abort();
        return 0;
    }
    // A name longer than the system allows is no scene, but it must not throw either: hence error codes.
    std::error_code ec;
    const std::filesystem::path root = std::filesystem::weakly_canonical(dir, ec);
    for (const std::string& name : content.SceneNames()) {
        const auto path = content.ScenePath(name);
        if (!path) std::abort();
        const auto resolved = std::filesystem::weakly_canonical(*path, ec);
        if (ec) continue;
        const auto relative = resolved.lexically_relative(root);
        if (relative.empty() || relative.string().starts_with("..")) std::abort();
    }
    // The same manifest through the engine, loading each scene the way the game does.
    lumeko::Engine engine(lumeko::Engine::Options{dir, 1});
    if (engine.contentError()) std::abort();
    for (const std::string& name : engine.content().SceneNames()) static_cast<void>(engine.LoadSceneNow(name));
    return 0;
}
