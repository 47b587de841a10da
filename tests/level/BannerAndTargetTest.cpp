// The level banner's numbers, and the simple goal that only opens a panel.
#include "level/LevelName.h"
#include "level/Target.h"
#include "platform/anim/Animation.h"
#include "platform/physics/Collision2D.h"
#include "tests/level/LevelFixture.h"

namespace lumeko::test {
namespace {

// Adds nothing to the level fixture; it gives these tests a group name of their own.
class Banner : public LevelFixture {};

// Level 1 still gets the text "0" for its predecessor, but the object around that text is hidden.
// Without a current level the texts are empty and the object stays shown.
TEST_F(Banner, ShowsThePreviousCurrentAndNextLevelNumbers) {
    const struct {
        int level;  // 0: no current level
        bool previousShown;
        const char *previous, *current, *next, *name;
    } cases[] = {
        {1, false, "0", "1", "2", "Level 1"},
        {16, true, "15", "16", "17", "Level 16"},
        {0, true, "", "", "", ""},
    };
    for (const auto& c : cases) {
        Start(c.level);
        // Seven frames are about 0.117 s. Six would come to 0.1 s exactly, where rounding could
        // decide whether the wait is over.
        for (int i = 0; i < 7; ++i) engine->Frame(1.0 / 60);  // past its 0.1 s wait
        // Looked up again in each round, since each starts a level anew.
        GameObject& root = *GameObject::Find("Level");
        LevelName& banner = *root.FindChild("Canvas/Banner")->GetComponent<LevelName>();
        EXPECT_EQ(banner.PrevLevelName->gameObject().parent()->activeSelf(), c.previousShown) << c.level;
        EXPECT_EQ(banner.PrevLevelName->text, c.previous) << c.level;
        EXPECT_EQ(banner.levelName->text, c.current) << c.level;
        EXPECT_EQ(banner.nextLevelName->text, c.next) << c.level;
        EXPECT_EQ(banner.gameoverLevelName->text, c.name) << c.level;
        EXPECT_TRUE(banner.GetComponent<Animator>()->GetBool("play"));
    }
    // The entrance animation ends by removing the banner.
    for (int i = 0; i < 150; ++i) engine->Frame(1.0 / 60);
    // 150 more frames are 2.5 s, by which time the banner must be gone from the level.
    EXPECT_EQ(GameObject::Find("Level")->FindChild("Canvas/Banner"), nullptr);
}

TEST_F(Banner, ATargetShowsItsPanelOnAnyContactAndPlaysOnlyForMovables) {
    Start();
    GameObject& panel = GameObject::Create("Panel");
    panel.SetActive(false);
    GameObject& goal = GameObject::Create("Goal");
    goal.AddComponent<Animation>();
    auto& t = goal.AddComponent<target>();
    // The panel is attached by hand here and before the first frame.
    t.gameOverPanel.Reset(&panel);
    engine->Frame(1.0 / 60);
    const struct {
        const char* tag;
        bool plays;
    } cases[] = {{"Untagged", false}, {"movable", true}};
    for (const auto& c : cases) {
        // Closed again in each round, so the second contact has to open it by itself and cannot
        // pass on the first one's work.
        panel.SetActive(false);
        GameObject& other = GameObject::Create("Other");
        other.SetTag(c.tag);
        Collision2D contact;
        contact.gameObject = &other;
        Log::StartCapture();
        // Calls the contact handler directly with a contact made by hand, so no bodies have to
        // meet in the physics.
        ComponentHooks::CollisionEnter2D(t, contact);
        EXPECT_TRUE(panel.activeSelf()) << c.tag;
        const auto lines = Log::Captured();
        // The log line "movable" is the sign that the handler took the branch for movables:
        // exactly one for that tag, none for the other.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "movable"), c.plays ? 1 : 0) << c.tag;
    }
    t.end();
    // The goal is looked for after one more frame, which gives its removal time to take effect.
    engine->Frame(1.0 / 60);
    EXPECT_EQ(GameObject::Find("Goal"), nullptr);
}

}  // namespace
}  // namespace lumeko::test
