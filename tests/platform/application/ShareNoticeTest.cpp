/*
 * Runs the notice inside a real engine at 60 frames a second and looks its objects up by path, so
 * a notice's appearance, replacement and expiry are all seen through the object tree. The wording
 * is tested apart from any engine, through the function that builds the text.
 */
#include "platform/application/ShareNotice.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

namespace lumeko {
namespace {

TEST(ShareNotice, ShowsTheSharedTextThenGoesAndASecondShareReplacesIt) {
    Engine engine;
    Application::Configure(true, ShellHooks{});
    ShareNotice::Install();
    const auto label = [] { return GameObject::Find("Share Notice/Toast/Label"); };

    Application::Share("Lumeko", "I finished chapter 2!\nhttps://example.org/lumeko");
    engine.Frame(1.0 / 60);
    ASSERT_NE(label(), nullptr);
    EXPECT_EQ(label()->GetComponent<Text>()->text, "Ready to share\nI finished chapter 2!");

    for (int i = 0; i < 60; ++i) engine.Frame(1.0 / 60);
    Application::Share("Lumeko", "again");
    for (int i = 0; i < 60; ++i) engine.Frame(1.0 / 60);  // 2 s after the first: only the second is up
    ASSERT_NE(label(), nullptr);
    EXPECT_EQ(label()->GetComponent<Text>()->text, "Ready to share\nagain");
    EXPECT_EQ(GameObject::Find("Share Notice")->childCount(), 1);

    for (int i = 0; i < 100; ++i) engine.Frame(1.0 / 60);
    EXPECT_EQ(GameObject::Find("Share Notice/Toast"), nullptr) << "gone after its time";
}

TEST(ShareNotice, LongTextIsCutAtACharacterBoundary) {
    // The é takes two bytes, at offsets 59 and 60, so a cut after 60 bytes would leave half a
    // character; it is dropped whole instead.
    const std::string text = std::string(59, 'a') + "é and more";
    const std::string shown = ShareNotice::NoticeText({"t", text}, true);
    EXPECT_EQ(shown, "Copied to the clipboard\n" + std::string(59, 'a') + "…");
    EXPECT_EQ(ShareNotice::NoticeText({"t", ""}, true), "Copied to the clipboard");
}

}  // namespace
}  // namespace lumeko
