// Slots, the palette, the play switch and the objectives of a level scene.
#include <cmath>

#include "core/MenuMusic.h"
#include "core/PlayMode.h"
#include "core/PlayerStatus.h"
#include "level/ButtonAddController.h"
#include "level/ItemPrice.h"
#include "level/SelectElement.h"
#include "level/SelectElementButton.h"
#include "level/StartControl.h"
#include "level/TapHandler.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/ui/RectTransform.h"
#include "tests/level/LevelFixture.h"
#include "ui/AlertDialog.h"

namespace lumeko::test {
namespace {

class SlotsAndPlay : public LevelFixture {
protected:
    /// Level 1 with the default budget and both its items at the default price.
    void StartEven() {
        Start();
        Control().levelCoin = 450;
        Template("Prefabs/Items/Cup")->GetComponent<ItemPrice>()->Price = 100;
    }
    ButtonAddController& Slot() { return *GameObject::Find("Slot")->GetComponent<ButtonAddController>(); }
    SelectElement& Palette() { return *Control().selectElement; }
    GameObject* Template(const std::string& path) {
        std::string error;
        GameObject* t = engine->LoadTemplate(path, error);
        EXPECT_TRUE(t) << error;
        return t;
    }
    /// A template copy under another name, kept out of the world.
    GameObject* Renamed(const std::string& path, const std::string& name) {
        GameObject& copy = GameObject::Instantiate(*Template(path));
        copy.SetName(name);
        copy.SetActive(false);
        return &copy;
    }
    /// "name:code" for every palette button.
    std::vector<std::string> Buttons() {
        std::vector<std::string> out;
        for (const auto& child : Palette().content->children())
            if (child->activeSelf())
                out.push_back(child->name() + ":" +
                              std::to_string(child->GetComponent<SelectElementButton>()->elementCode));
        return out;
    }
    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) engine->Frame(1.0 / 60);
    }
    void TapSlot() { TapHandler::Instance().TapHappen({-6, 3}); }
    /// The palette's button for an item (buttons of an earlier opening linger, inactive, to the frame's end).
    SelectElementButton* Button(const std::string& name) {
        for (const auto& child : Palette().content->children())
            if (child->activeSelf() && child->name() == name) return child->GetComponent<SelectElementButton>();
        ADD_FAILURE() << "no button " << name;
        return nullptr;
    }
};

// A window skips the frames of a level at rest: before Play once its panels are in, again soon after a
// coin change has flashed, and once the attempt is over; never while the bodies move.
TEST_F(SlotsAndPlay, TheLevelComesToRestBeforePlayAfterASpendAndAtTheEnd) {
    const auto resting = [&] { return engine->IdleSeconds() > 0; };
    // The first level's pages for a new player keep their hand moving: this player has seen them.
    ASSERT_TRUE(SettingsStore::Main().SetInt("TutorSection_1_1", 1));
    StartEven();
    Run(3);
    EXPECT_TRUE(resting()) << "before Play";
    ASSERT_EQ(Slot().selectElement(1), 1);
    Run(1);
    EXPECT_TRUE(resting()) << "the coin counter's flash ends";
    EXPECT_EQ(Control().CoinsAnimator->currentState(), "Idle");
    GameObject::Find("Play")->GetComponent<StartControl>()->play();
    ASSERT_TRUE(PlayMode::inPlayMode());
    Run(0.5);
    EXPECT_FALSE(resting()) << "during play";
    Control().ShowGameover();
    Run(8);
    EXPECT_TRUE(resting()) << "on the results card";
}

TEST_F(SlotsAndPlay, PaletteCodesNameTheSlotsListAndSkipUnusableTemplates) {
    StartEven();
    GameObject* plain = &GameObject::Create("No price");  // neither a price nor a picture
    plain->SetActive(false);
    Slot().elements = {Template("Prefabs/Items/Ramp"), plain, Template("Prefabs/Items/Cup"), nullptr};
    Template("Prefabs/Items/Cup")->GetComponent<SpriteRenderer>()->flipX = true;
    Slot().ShowSelectElement();
    Template("Prefabs/Items/Cup")->GetComponent<SpriteRenderer>()->flipX = false;
    EXPECT_TRUE(Palette().isActive());
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"Remove Item:-1", "Ramp:1", "Cup:3"}));
    engine->Frame(1.0 / 60);  // the buttons' first frame
    auto button = [&](int i) { return Palette().content->GetChild(i).GetComponent<SelectElementButton>(); };
    // A template whose sprite is mirrored shows a mirrored picture; the others stand as they are.
    EXPECT_EQ(button(2)->ImageTransform->transform().localScale(), (Vec3{-1, 1, 1}));
    EXPECT_EQ(button(1)->ImageTransform->transform().localScale(), (Vec3{1, 1, 1}));
    EXPECT_FALSE(button(0)->coinIcon->activeSelf()) << "the remove button has no coin";
    EXPECT_EQ(button(0)->ButtonText->text, "Remove Item");
    ASSERT_TRUE(Palette().removePicture);
    EXPECT_EQ(button(0)->Image->sprite.name(), Palette().removePicture.name()) << "the remove button's picture";
    EXPECT_EQ(button(2)->ButtonText->text, "100");
    EXPECT_TRUE(button(2)->showInfoButton->activeSelf());
    button(2)->OnClickedButton();
    EXPECT_FALSE(Palette().isActive());
    ASSERT_TRUE(Slot().isElementPlaced());
    EXPECT_EQ(Slot().placedElement()->name().rfind("Cup", 0), 0u) << Slot().placedElement()->name();
    EXPECT_EQ(Control().levelCoin, 350);

    // An item without an explanation gets no info button.
    Template("Prefabs/Items/Ramp")->GetComponent<ItemPrice>()->Info.clear();
    Run(0.4);
    Slot().ShowSelectElement();
    engine->Frame(1.0 / 60);
    EXPECT_FALSE(button(1)->showInfoButton->activeSelf());
}

// Level 1's ramp costs 100 and its cup 200. What the budget can pay counts the refund of the item in the
// slot, as a swap does; the tile says so before any tap.
TEST_F(SlotsAndPlay, ThePaletteShowsBeforeATapWhichItemsTheBudgetCanPay) {
    Start();
    const struct {
        int coins;
        bool rampPlaced;
        bool cupAffordable;
    } cases[] = {{150, false, false}, {199, false, false}, {200, false, true}, {99, true, false}, {100, true, true}};
    for (const auto& c : cases) {
        Slot().selectElement(-1);
        if (c.rampPlaced) {
            ASSERT_EQ(Slot().selectElement(1), 1);
        }
        Control().levelCoin = c.coins;
        Slot().ShowSelectElement();
        const std::string at = std::to_string(c.coins) + (c.rampPlaced ? " with the ramp in" : "");
        SelectElementButton* cup = Button("Cup");
        SelectElementButton* ramp = Button("Ramp");
        EXPECT_TRUE(ramp->affordable()) << at;
        EXPECT_EQ(cup->affordable(), c.cupAffordable) << at;
        const Color price = cup->ButtonText->color();
        EXPECT_EQ(price == SelectElementButton::kUnaffordablePrice, !c.cupAffordable) << at << ": the price's colour";
        EXPECT_EQ(cup->Image->color().a < 1, !c.cupAffordable) << at << ": the picture dimmed";
        Palette()._selectElement(0);
        Run(0.4);
    }
}

TEST_F(SlotsAndPlay, OneInfoBubbleShowsAtATimeInsideTheSheet) {
    Start();
    Slot().ShowSelectElement();
    engine->Frame(1.0 / 60);
    auto button = [&](const char* name) { return Button(name); };
    button("Ramp")->SowInfoPanel();
    button("Cup")->SowInfoPanel();
    engine->Frame(1.0 / 60);
    int shown = 0;
    for (auto* t : Palette().gameObject().GetComponentsInChildren<Text>())
        if (t->gameObject().activeInHierarchy() && t->text == button("Cup")->infoTextString) ++shown;
    for (auto* t : Palette().gameObject().GetComponentsInChildren<Text>())
        EXPECT_FALSE(t->gameObject().activeInHierarchy() && t->text == button("Ramp")->infoTextString)
            << "the first bubble is still open";
    EXPECT_EQ(shown, 1);
    ASSERT_TRUE(Palette().infoPanel);
    const Bounds sheet = Palette().GetComponent<RectTransform>()->ScreenBounds();
    const Bounds bubble = Palette().infoPanel->GetComponent<RectTransform>()->ScreenBounds();
    EXPECT_TRUE(sheet.Contains(bubble.min) && sheet.Contains(bubble.max)) << "the bubble runs off the sheet";
    Palette()._selectElement(0);
    EXPECT_FALSE(Palette().infoPanel->activeSelf()) << "closing the palette closes its bubble";
}

TEST_F(SlotsAndPlay, ChoicesBuySwapAndRefundThroughTheBudget) {
    StartEven();
    // The rows run in order on one slot, so each starts from what the row before left. Both items
    // cost 100: the ramp takes 450 to 350, the swap refunds 100 and charges 100, and removal
    // returns to 450. A result of 1 also covers choices that change nothing.
    const struct {
        int choice;
        int result;
        int coins;
        bool placed;
        bool marker;
        int placedItems;
    } steps[] = {
        {1, 1, 350, true, false, 1},   // the ramp
        {2, 1, 350, true, false, 1},   // swapped for the cup at the same price
        {2, 1, 350, true, false, 1},   // the same item again: a fresh copy at no net cost
        {-1, 1, 450, false, true, 0},  // removed and refunded
        {-1, 1, 450, false, true, 0},  // removing from an empty slot changes nothing
        {0, 1, 450, false, true, 0},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(Slot().selectElement(s.choice), s.result) << s.choice;
        EXPECT_EQ(Control().levelCoin, s.coins) << s.choice;
        EXPECT_EQ(Slot().isElementPlaced(), s.placed) << s.choice;
        // The slot's own picture marks an empty place, so it is hidden exactly while an item is
        // placed.
        EXPECT_EQ(GameObject::Find("Slot")->GetComponent<SpriteRenderer>()->enabled(), s.marker) << s.choice;
        EXPECT_EQ(Control().placedItems(), s.placedItems) << s.choice;
        engine->Frame(1.0 / 60);
    }
    // Less than the ramp's price of 100, so the choice is turned down with -1, nothing is placed
    // and the panel offering extra coins comes up.
    Control().levelCoin = 40;
    EXPECT_EQ(Slot().selectElement(1), -1) << "too few coins: refused, the palette stays open";
    EXPECT_FALSE(Slot().isElementPlaced());
    EXPECT_TRUE(Control().getExtraCoinPanel->activeSelf());
}

TEST_F(SlotsAndPlay, PlacedCopiesAreFittedTurnedOrKeptByName) {
    Start();
    GameObject& slotObject = *GameObject::Find("Slot");
    slotObject.transform().SetRotation({});  // an upright slot: its marker's box is 4 x 1
    GameObject* spring = Renamed("Prefabs/Items/Ramp", "Spring small");
    spring->transform().SetPosition({0.5f, 1.5f, 0});
    spring->transform().SetLocalScale({0.5f, 0.5f, 1});
    Slot().elements = {Template("Prefabs/Items/Ramp"), Renamed("Prefabs/Items/Ramp", "rectangle long"), spring};
    const struct {
        int choice;
        Vec3 scale;  // the ramp's picture is 4 x 0.75
        Vec3 local;
    } cases[] = {
        {1, {1, 1 / 0.75f, 1}, {0, 0, 0}},          // stretched to the marker's width and height
        {2, {1 / 0.75f, 1 / 0.75f, 1}, {0, 0, 0}},  // keeps its proportions, takes the height
        {3, {0.5f, 0.5f, 1}, {0.5f, 1.5f, 0}},      // keeps its template's offset and size
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Slot().selectElement(c.choice), 1);
        Transform& t = Slot().placedElement()->transform();
        EXPECT_NEAR(t.localScale().x, c.scale.x, 1e-4) << c.choice;
        EXPECT_NEAR(t.localScale().y, c.scale.y, 1e-4) << c.choice;
        EXPECT_NEAR(t.localPosition().x, c.local.x, 1e-4) << c.choice;
        EXPECT_NEAR(t.localPosition().y, c.local.y, 1e-4) << c.choice;
        EXPECT_EQ(Slot().placedElement()->parent(), &slotObject);
        engine->Frame(1.0 / 60);
    }
    // A turned slot turns its item with it, and fits it as the upright slot does: the item fills the outline
    // the player sees, whatever the turn.
    for (float angle : {-20.f, 35.f, 90.f, 180.f}) {
        slotObject.transform().SetEulerAngles({0, 0, angle});
        for (const auto& c : {cases[0], cases[1]}) {
            ASSERT_EQ(Slot().selectElement(c.choice), 1);
            const Transform& t = Slot().placedElement()->transform();
            EXPECT_NEAR(t.localScale().x, c.scale.x, 1e-4) << c.choice << " at " << angle;
            EXPECT_NEAR(t.localScale().y, c.scale.y, 1e-4) << c.choice << " at " << angle;
            EXPECT_NEAR(t.eulerAngles().z, std::fmod(angle + 360, 360.f), 1e-3) << angle;
            engine->Frame(1.0 / 60);
        }
    }
}

TEST_F(SlotsAndPlay, TapsOpenThePaletteOnlyWhilePlacingAndNotRightAfterItCloses) {
    Start();
    // The palette refuses to reopen for a short time after closing: 0.2 s is too soon and 0.35 s
    // is enough. The play row waits a full second, so that play mode is the only reason left for a
    // refusal.
    const struct {
        const char* name;
        double after;  // seconds after the palette closed
        bool play;
        bool opens;
    } cases[] = {
        {"0.2 s after closing", 0.2, false, false},
        {"0.35 s after closing", 0.35, false, true},
        {"in play", 1, true, false},
    };
    for (const auto& c : cases) {
        TapSlot();
        ASSERT_TRUE(Palette().isActive()) << c.name;
        // While the palette is open, the handler holds taps back, so a press on the palette cannot
        // also reach the slot beneath.
        EXPECT_TRUE(TapHandler::Instance().tapBlocked);
        Palette()._selectElement(0);  // closed without a choice
        EXPECT_FALSE(Palette().isActive());
        Run(c.after);
        PlayMode::SetInPlayMode(c.play);
        TapSlot();
        EXPECT_EQ(Palette().isActive(), c.opens) << c.name;
        // Closing again starts the waiting time anew. The 0.5 s at the end of the row lets it run
        // out, since the next row begins with a tap that must open the palette.
        if (Palette().isActive()) Palette()._selectElement(0);
        PlayMode::SetInPlayMode(false);
        Run(0.5);
    }
    // A tap on the placed item opens the palette as well.
    ASSERT_EQ(Slot().selectElement(1), 1);
    // Goes through the slot's transform, so the tap stays 1.8 along the slot's own x axis however
    // the slot is turned, within the 4 wide ramp fitted there.
    TapHandler::Instance().TapHappen(GameObject::Find("Slot")->transform().TransformPoint({1.8f, 0, 0}).xy());
    EXPECT_TRUE(Palette().isActive());
}

TEST_F(SlotsAndPlay, PlayNeedsTheNecessarySlotThenSwitchesGravityAndMode) {
    Start();
    StartControl& play = *GameObject::Find("Play")->GetComponent<StartControl>();
    EXPECT_EQ(Physics2D::gravity(), (Vec2{0, 0}));
    EXPECT_FALSE(PlayMode::inPlayMode());
    int started = 0;
    struct Counter {
        int* n;
        void On(Object*, EventArgs) { ++*n; }
    } counter{&started};
    Control().GameIsStarted.Add(&counter, &Counter::On);

    play.play();
    EXPECT_FALSE(PlayMode::inPlayMode()) << "the slot is empty";
    EXPECT_EQ(Physics2D::gravity(), (Vec2{0, 0}));
    auto alerts = GameObject::Find("Canvas")->GetComponentsInChildren<AlertDialog>();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->text->text, "Choose an object for the starting point.");
    int errorCode = -1;
    EXPECT_FALSE(Control().CanStart(errorCode));
    EXPECT_EQ(errorCode, 1);
    // The alert names no slot: the empty one glows for a moment, then is drawn as before.
    const SpriteRenderer& marker = *GameObject::Find("Slot")->GetComponent<SpriteRenderer>();
    Run(0.3);
    EXPECT_LT(marker.color().b, 0.9f) << "the empty necessary slot glows";
    Run(StartControl::kPointOutSeconds);
    EXPECT_EQ(marker.color(), Color::White());

    ASSERT_EQ(Slot().selectElement(1), 1);
    play.play();
    EXPECT_TRUE(PlayMode::inPlayMode());
    EXPECT_EQ(Physics2D::gravity(), (Vec2{0, -50}));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(play.label->text, "Stop") << "Play has become Stop";
    EXPECT_FLOAT_EQ(GameObject::Find("Slot")->GetComponent<SpriteRenderer>()->color().a, 0.3f) << "faint marker";
    const float before = Control().GameTime;
    Run(1);
    EXPECT_NEAR(Control().GameTime, before - 1, 0.02) << "the timer runs in play";
    Control().GameIsStarted.Remove(&counter, &Counter::On);

    // The next level scene starts over in the placing phase.
    Start();
    EXPECT_FALSE(PlayMode::inPlayMode());
    EXPECT_EQ(Physics2D::gravity(), (Vec2{0, 0}));
}

TEST_F(SlotsAndPlay, PlayPausesTheMenuMusicUntilTheResultsAndOnlyWithSoundEffectsOn) {
    struct Case {
        bool sfx;
        const char* afterPlay;
        const char* afterResults;
    };
    // With sound effects on, play() stops the music and the results start it again. With them off
    // the music is never stopped, so the results have nothing to resume and both lists stay empty.
    for (const Case& c : {Case{true, "stop", "stop play"}, Case{false, "", ""}}) {
        StartEven();
        std::string calls;
        // Set after the scene has started, so only calls from here on are recorded. Both lambdas
        // refer to the local string, which is why they are replaced with empty ones before the
        // loop body ends.
        MenuMusic::SetPlayer([&] { calls += calls.empty() ? "play" : " play"; },
                             [&] { calls += calls.empty() ? "stop" : " stop"; });
        PlayerStatus::Instance().SetSfx(c.sfx);
        ASSERT_EQ(Slot().selectElement(1), 1);
        GameObject::Find("Play")->GetComponent<StartControl>()->play();
        EXPECT_EQ(calls, c.afterPlay) << "sfx " << c.sfx;
        Control().ShowGameover();
        EXPECT_EQ(calls, c.afterResults) << "sfx " << c.sfx;
        MenuMusic::SetPlayer({}, {});
        PlayerStatus::Instance().SetSfx(true);
    }
}

TEST_F(SlotsAndPlay, ObjectivesReportOnceAndOnlyToTheirController) {
    Start();
    GameObject& ball = *GameObject::Find("Ball");
    Collider2D& movable = *ball.GetComponent<CircleCollider2D>();
    GameObject& rock = GameObject::Create("Rock");
    Collider2D& still = rock.AddComponent<CircleCollider2D>();
    Key& key = *Keys()[0];
    TreasureBox& box = *Boxes()[0];

    ComponentHooks::TriggerEnter2D(key, still);
    EXPECT_FALSE(key.isCompleted()) << "only movable bodies count";
    ComponentHooks::TriggerEnter2D(key, movable);
    ASSERT_TRUE(key.audioSource);
    EXPECT_TRUE(key.audioSource->isPlaying()) << "the key's sound";
    key.audioSource->Stop();
    ComponentHooks::TriggerEnter2D(key, movable);  // a second body, or the same one again
    EXPECT_FALSE(key.audioSource->isPlaying()) << "the sound is played once";
    EXPECT_TRUE(key.isCompleted());
    EXPECT_EQ(Control().userKeysNumber(), 1) << "one star for one key";
    EXPECT_EQ(Control().stars[0]->GetComponent<Image>()->sprite.name(), "Star");
    EXPECT_EQ(Control().stars[1]->GetComponent<Image>()->sprite.name(), "StarEmpty");

    ComponentHooks::TriggerEnter2D(box, still);
    EXPECT_FALSE(box.isCompleted()) << "a box opens to movable bodies only";
    EXPECT_TRUE(box.GetComponent<BoxCollider2D>()->enabled());
    ComponentHooks::TriggerEnter2D(box, movable);
    EXPECT_TRUE(box.isCompleted());
    EXPECT_FALSE(box.GetComponent<BoxCollider2D>()->enabled()) << "a box reports at most once";
    EXPECT_EQ(box.GetComponent<SpriteRenderer>()->color().a, 0);
    // A freed box glides to the origin: 5 x dt of the way each frame.
    box.transform().SetPosition({10, -4, 3});
    engine->Frame(0.02);
    EXPECT_NEAR(box.transform().position().x, 9, 1e-4);
    EXPECT_NEAR(box.transform().position().y, -3.6, 1e-4);
    EXPECT_EQ(box.transform().position().z, 0);
    engine->Frame(0.3);
    EXPECT_EQ(box.transform().position().x, 0) << "a long frame arrives at once";

    // An objective no controller claimed is scenery: it ignores contacts.
    GameObject& stray = GameObject::Instantiate(*Template("Prefabs/Pieces/Key"));
    Key& unclaimed = *stray.GetComponent<Key>();
    ComponentHooks::TriggerEnter2D(unclaimed, movable);
    EXPECT_FALSE(unclaimed.isCompleted());
    EXPECT_EQ(Control().userKeysNumber(), 1);

    // After the end (here the time ran out) nothing reacts.
    PlayMode::SetInPlayMode(true);
    Control().GameTime = 0.01f;
    engine->Frame(1.0 / 60);
    PlayMode::SetInPlayMode(false);
    ASSERT_TRUE(Control()._LevelEnded());
    Key& other = *Keys()[1];
    ComponentHooks::TriggerEnter2D(other, movable);
    EXPECT_FALSE(other.isCompleted());
}

TEST_F(SlotsAndPlay, EverySlotShapeKeepsItsPlusSquareAndShowsItWithTheOutline) {
    // Level 10 has a wide plank slot, a block slot and a slot narrower than the usual outline.
    PlayerStatus::Instance().SetCurrentLevel(CatalogueLevel(10));
    ASSERT_FALSE(engine->LoadSceneNow("Level 10").has_value());
    engine->Frame(1.0 / 60);
    const char* slots[] = {"Narrow Gap", "Hop Slot", "Wide Gap"};
    for (const char* name : slots) {
        GameObject& slotObject = *GameObject::Find(name);
        auto& slot = *slotObject.GetComponent<ButtonAddController>();
        const auto& outline = *slotObject.GetComponent<SpriteRenderer>();
        GameObject* plusObject = slotObject.FindChild("Plus");
        ASSERT_TRUE(plusObject) << name;
        const auto& plus = *plusObject->GetComponent<SpriteRenderer>();
        EXPECT_TRUE(outline.sliced) << name;
        const Vec3 ps = plusObject->transform().lossyScale();
        const Vec3 os = slotObject.transform().lossyScale();
        const Vec2 box{outline.sprite.size().x * os.x, outline.sprite.size().y * os.y};
        EXPECT_NEAR(ps.x, ps.y, 1e-3) << name << ": the plus is squashed";
        EXPECT_NEAR(plus.sprite.size().y * ps.y, std::min(box.x, box.y), 1e-3) << name;
        // Hidden under an item, back with the outline when the item goes, tinted with it.
        ASSERT_EQ(slot.selectElement(1), 1);
        EXPECT_FALSE(plus.enabled()) << name;
        slot.MarkServed(1);
        EXPECT_TRUE(plus.enabled()) << name;
        EXPECT_EQ(plus.color(), outline.color()) << name;
        slot.UnmarkServed();
        EXPECT_FALSE(plus.enabled()) << name;
        ASSERT_EQ(slot.selectElement(-1), 1);
        EXPECT_TRUE(plus.enabled() && outline.enabled()) << name;
    }
}

TEST_F(SlotsAndPlay, ASlotWithoutAControllerChangesNothing) {
    // The load returns an error if there is one, so no value means success. This scene has no
    // level controller for the slot to find.
    ASSERT_FALSE(engine->LoadSceneNow("Home").has_value());
    GameObject& slot = GameObject::Create("Lonely slot");
    // Kept inactive while it is set up, so the component starts with its list and flag already
    // filled in.
    slot.SetActive(false);
    auto& bac = slot.AddComponent<ButtonAddController>();
    bac.elements = {Template("Prefabs/Items/Ramp")};
    bac.isNecessary = true;
    slot.SetActive(true);
    engine->Frame(1.0 / 60);
    EXPECT_EQ(bac.controller(), nullptr);
    // 0 is a result of its own, neither the 1 of an accepted choice nor the -1 of a refused one.
    EXPECT_EQ(bac.selectElement(1), 0);
    EXPECT_FALSE(bac.isElementPlaced());
    bac.ShowSelectElement();  // no palette to open
    TapHandler::Instance().TapHappen({0, 0});
    engine->Frame(1.0 / 60);
    GameObject::Destroy(&slot);
    // Destruction is carried out by the end of this frame, so the subscriber count may only be
    // checked after it.
    engine->Frame(1.0 / 60);
    EXPECT_EQ(TapHandler::Instance().TapHappens.Count(), 0u) << "the slot let go of the taps";
}

}  // namespace
}  // namespace lumeko::test
