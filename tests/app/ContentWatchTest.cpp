// The watch against an editor caught in the middle of a save: the file emptied, then written. The half-saved
// folder must not be loaded; the finished save must be, once.
#include "app/ContentWatch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/GameTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/Physics2D.h"
#include "tests/support/TempDir.h"

namespace lumeko {
namespace {

namespace fs = std::filesystem;

TEST(ContentWatch, AFileEmptiedAndThenWrittenIsReloadedOnceTheFolderHoldsStill) {
    Log::SetEcho(false);
    testing::TempDir dir;
    const fs::path content = dir.path() / "content";
    fs::copy(LUMEKO_TEST_DIR "/app/fixtures/bench-content", content, fs::copy_options::recursive);
    const fs::path scene = content / "scenes" / "Bench.json";
    std::stringstream original;
    original << std::ifstream(scene).rdbuf();

    RegisterAllTypes();
    Engine engine(Engine::Options{content});
    InstallPhysics(engine);
    ASSERT_FALSE(engine.LoadSceneNow("Bench").has_value());
    ContentWatch watch(engine, content, "Bench");

    std::ofstream(scene, std::ios::trunc).close();  // the editor has emptied the file
    EXPECT_FALSE(watch.Poll()) << "a change seen for the first time waits for the next look";
    std::ofstream(scene, std::ios::trunc) << original.str() << "\n";  // and now written it
    EXPECT_FALSE(watch.Poll()) << "still changing";
    EXPECT_TRUE(watch.Poll());
    EXPECT_EQ(watch.attempts(), 1);
    EXPECT_FALSE(watch.lastError().has_value()) << watch.lastError()->ToString();
    EXPECT_FALSE(watch.Poll()) << "nothing new";
    EXPECT_EQ(watch.attempts(), 1);
}

}  // namespace
}  // namespace lumeko
