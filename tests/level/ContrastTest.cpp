// Every text a player reads on the level's screens and at home stands out from what is drawn behind
// it by 4.5:1 or more. The text's colour is read from the scenes and templates (and what the code sets); what
// lies behind it is the frame drawn with the texts made invisible, under each text's own block of glyphs.
#include <algorithm>
#include <cmath>
#include <functional>

#include "core/PlayerStatus.h"
#include "level/ButtonAddController.h"
#include "level/GameControl.h"
#include "level/Key.h"
#include "level/TreasureBox.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/HintController.h"
#include "progress/LevelChapterController.h"
#include "tests/ui/MenuFixture.h"
#include "ui/AlertDialog.h"
#include "ui/Navigation.h"

namespace lumeko::test {
namespace {

float Channel(float c) { return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(float r, float g, float b) {
    return 0.2126f * Channel(r) + 0.7152f * Channel(g) + 0.0722f * Channel(b);
}
float Ratio(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

class ContrastTest : public MenuFixture {
protected:
    static constexpr int kW = 540, kH = 960;

    void OpenLevel(int number) {
        Restart(kW, kH);
        InstallPhysics(*engine);
        SettingsStore::Main().SetInt("TutorSection_1_" + std::to_string(number), 1);
        const auto& chapters = LevelChapterController::Instance().GetChaptersArray();
        PlayerStatus::Instance().SetCurrentLevel(
            chapters[static_cast<size_t>((number - 1) / 15)]->levelsArray[static_cast<size_t>((number - 1) % 15)]);
        ASSERT_FALSE(engine->LoadSceneNow("Level " + std::to_string(number)).has_value());
        Frames(150);  // the banner has gone
    }
    GameControl& Control() { return *GameObject::Find("GameControl")->GetComponent<GameControl>(); }

    /// Checks every shown text of the screen as it stands.
    void Check(const std::string& screen) {
        SCOPED_TRACE(screen);
        Frames(90);  // entrances and counts have ended
        std::vector<Text*> texts;
        for (const auto& root : engine->roots())
            for (Text* t : root->GetComponentsInChildren<Text>())
                if (!t->text.empty() && t->enabled() && t->color().a > 0.05f) texts.push_back(t);
        // The texts' colours as drawn, then the frame without them.
        std::vector<Color> colours;
        for (Text* t : texts) colours.push_back(t->color());
        for (Text* t : texts) {
            Color c = t->color();
            c.a = 0;
            t->SetColor(c);
        }
        Frames();
        std::string error;
        const Bitmap behind = render->display().ReadPixels(error);
        ASSERT_TRUE(behind) << error;
        TextRenderer measure(false);
        for (size_t i = 0; i < texts.size(); ++i) {
            Text& t = *texts[i];
            const auto* rect = t.GetComponent<RectTransform>();
            if (!rect) continue;
            const Bounds box = rect->ScreenBounds();
            const float scale = std::fabs(t.transform().lossyScale().y);
            const TextRequest q = t.RequestFor(measure, box.size().x, box.size().y, scale);
            int w = 0, h = 0;
            measure.Layout(q, w, h);
            const int ax = static_cast<int>(t.alignment) % 3, ay = static_cast<int>(t.alignment) / 3;
            // The glyph block inside the box, in top-left pixels.
            const float left = box.min.x + (box.size().x - static_cast<float>(w)) * 0.5f * static_cast<float>(ax);
            const float top = static_cast<float>(kH) - box.max.y +
                              (box.size().y - static_cast<float>(h)) * 0.5f * static_cast<float>(ay);
            std::vector<float> lum;
            for (int y = std::max(0, static_cast<int>(top)); y < std::min(kH, static_cast<int>(top) + h); ++y)
                for (int x = std::max(0, static_cast<int>(left)); x < std::min(kW, static_cast<int>(left) + w); ++x) {
                    const Rgba8 p = behind.At(x, y);
                    lum.push_back(Luminance(p.r / 255.f, p.g / 255.f, p.b / 255.f));
                }
            if (lum.empty()) continue;
            std::nth_element(lum.begin(), lum.begin() + static_cast<long>(lum.size() / 2), lum.end());
            const float back = lum[lum.size() / 2];
            // A see-through text is its colour over what is behind it.
            const Color c = colours[i];
            const float mix = std::pow(back, 1 / 2.2f) * (1 - c.a);
            const float fore = Luminance(c.r * c.a + mix, c.g * c.a + mix, c.b * c.a + mix);
            EXPECT_GE(Ratio(fore, back), 4.5f)
                << "\"" << t.text << "\" (" << t.gameObject().name() << ") reads " << Ratio(fore, back) << ":1";
        }
    }
};

TEST_F(ContrastTest, EveryTextOfTheLevelsScreensStandsOutFromWhatIsBehindIt) {
    OpenLevel(1);
    Check("Level 1 while placing");
    GameObject::Find("Slot")->GetComponent<ButtonAddController>()->ShowSelectElement();
    Check("the palette");
    OpenLevel(1);
    for (Key* k : GameObject::Find("World")->GetComponentsInChildren<Key>()) {
        k->SetIsCompleted(true);
        Control().userGetNewKey();
    }
    for (TreasureBox* b : GameObject::Find("World")->GetComponentsInChildren<TreasureBox>()) b->SetIsCompleted(true);
    Control().ShowGameover();
    Check("a win");
    OpenLevel(4);
    Control().ShowGameover();
    Check("a loss");
    OpenLevel(4);
    Control().getExtraCoinPanel->SetActive(true);
    Check("the extra coins");
    OpenLevel(15);
    Control().endOfChapterPanel->SetActive(true);
    Frames(10);
    Check("the end of a chapter");
    OpenLevel(10);
    engine->FindPath("Level/Canvas/HUD/Hint")->GetComponent<HintController>()->ShowHintPanel();
    Check("the hint panel");
    for (const auto& spot : engine->FindPath("Level/Canvas/HintPanel/Card/Picture/Spots")->children())
        spot->SetActive(false);
    Check("the hint's answers");
    OpenLevel(2);
    ShowAlert("Choose an object for the starting point.");
    Check("an alert");
    OpenLevel(2);
    ShowBackNotice();
    Frames(10);
    Check("the back notice");
}

TEST_F(ContrastTest, EveryTextOfThePracticeSceneStandsOutFromWhatIsBehindIt) {
    // A new player's first screen after the tutorial: its words sit over the sky and the hills.
    Restart(kW, kH);
    InstallPhysics(*engine);
    ASSERT_FALSE(engine->LoadSceneNow("FirstLevel").has_value());
    Check("the practice scene");
}

TEST_F(ContrastTest, EveryTextOfTheHomeScreensStandsOutFromWhatIsBehindIt) {
    // The menu is sampled still: Check waits for its first scroll to settle before it reads the frame.
    Restart(kW, kH);
    SettingsStore::Main().SetInt("TutorSection_0", 1);  // the first-start tutorial, which covers the menu, seen
    LoadHome();
    Frames(60);
    Check("home");
    GameObject& tutor = *engine->FindPath("Canvas/Tutor");
    tutor.SetActive(true);
    for (const char* page : {"Page1", "Page2", "Page3"}) {
        for (const auto& child : tutor.children())
            if (child->name().rfind("Page", 0) == 0) child->SetActive(child->name() == page);
        Check(std::string("the tutorial's ") + page);
    }
    tutor.SetActive(false);
    engine->FindPath("Canvas/Settingd")->SetActive(true);
    Check("the settings");
    engine->FindPath("Canvas/Settingd")->SetActive(false);
    engine->FindPath("Canvas/ExitDialog")->SetActive(true);
    Check("the exit dialog");
    engine->FindPath("Canvas/ExitDialog")->SetActive(false);
    ShowBackNotice();
    Frames(10);
    Check("the back notice at home");
}

}  // namespace
}  // namespace lumeko::test
