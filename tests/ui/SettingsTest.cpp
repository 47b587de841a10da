// Music and sound settings on the real home scene: the toggles and their pictures, the one music player
// that survives scene loads, and the panel buttons' analytics.
#include "core/MenuMusic.h"
#include "core/PlayerStatus.h"
#include "platform/ui/Button.h"
#include "tests/ui/MenuFixture.h"
#include "ui/Music.h"
#include "ui/PanelButtons.h"

namespace lumeko::test {
namespace {

// Each test drives the home scene through its own objects and reads the outcome back from them, so
// a check covers the scene's wiring as well as the stored settings.
class SettingsTest : public MenuFixture {
protected:
    void OpenSettings() {
        Get<Button>("Canvas/Header/Settings").Press();
        Frames();
    }
    float Alpha(const std::string& button) { return Get<Image>(button).color().a; }
    static constexpr const char* kMusicButton = "Canvas/Settingd/Window/MusicRow/Music";
    static constexpr const char* kSoundButton = "Canvas/Settingd/Window/SoundRow/Sound";
    AudioSource& Music() { return Get<AudioSource>("Music"); }
    // A start that is only scheduled counts as sounding too, so the checks for silence also fail
    // when a track is merely queued.
    bool Sounding() { return Music().isPlaying() || Music().isScheduled(); }
    // Looks at the scene roots only and leaves out players already marked for destruction, so a
    // duplicate on its way out is not counted.
    std::vector<MusicPlayer*> Players() {
        std::vector<MusicPlayer*> out;
        for (const auto& root : engine->roots())
            if (auto* p = root->GetComponent<MusicPlayer>(); p && !root->destroyRequested()) out.push_back(p);
        return out;
    }
};

TEST_F(SettingsTest, ANewPlayerHearsNoMusicAndTheTogglesShowIt) {
    LoadHome();
    Frames();
    EXPECT_TRUE(Music().mute);
    EXPECT_FALSE(Sounding());
    OpenSettings();
    // Opacity shows the state of a toggle: 0.3 is off and 1 is on, so music starts off and sound
    // on.
    EXPECT_FLOAT_EQ(Alpha(kMusicButton), 0.3f);
    EXPECT_FLOAT_EQ(Alpha(kSoundButton), 1.0f);
    EXPECT_TRUE(Has(Events(), "openSettings")) << "the settings panel has its own event";
}

TEST_F(SettingsTest, TogglingMusicStartsItFromTheTopAndStopsIt) {
    LoadHome();
    Frames();
    OpenSettings();
    Get<Button>(kMusicButton).Press();
    EXPECT_TRUE(PlayerStatus::Instance().music());
    EXPECT_EQ(store().GetInt("music"), 1);
    EXPECT_FALSE(Music().mute);
    EXPECT_TRUE(Sounding());
    EXPECT_FLOAT_EQ(Alpha(kMusicButton), 1.0f);
    // Letting frames pass shows that the playback position really advances, which the flags
    // checked above cannot prove.
    Frames(30);
    EXPECT_GT(Music().time(), 0.3f);

    Get<Button>(kMusicButton).Press();
    EXPECT_TRUE(Music().mute);
    EXPECT_FALSE(Sounding());
    EXPECT_FLOAT_EQ(Alpha(kMusicButton), 0.3f);

    Get<Button>(kSoundButton).Press();
    EXPECT_FALSE(PlayerStatus::Instance().sfx());
    EXPECT_FLOAT_EQ(Alpha(kSoundButton), 0.3f);
}

TEST_F(SettingsTest, ComingHomeAgainNeitherRestartsNorDoublesTheMusic) {
    PlayerStatus::Instance().SetMusic(true);
    LoadHome();
    Frames(60);
    MusicPlayer* first = MusicPlayer::Instance();
    ASSERT_NE(first, nullptr);
    // After 60 frames the position is past 0.9, so a track restarted by one of the visits below, 3
    // frames each, would fall well short of this value.
    float before = Music().time();
    EXPECT_GT(before, 0.9f);
    for (int visit = 0; visit < 2; ++visit) {
        LoadHome();
        Frames(3);
        EXPECT_EQ(MusicPlayer::Instance(), first);
        EXPECT_EQ(Players().size(), 1u) << "visit " << visit;
    }
    EXPECT_GT(Music().time(), before) << "the track went on without a break";
}

TEST_F(SettingsTest, WithMusicOffALevelsPlayAndStopLeaveItSilent) {
    // As the play switch of a level reaches the player: through the menu music hook.
    MenuMusic::Stop();  // no player yet: nothing happens
    LoadHome();
    Frames();
    MenuMusic::Play();
    EXPECT_FALSE(Sounding());
    MenuMusic::Stop();
    EXPECT_FALSE(Sounding());
    PlayerStatus::Instance().SetMusic(true);
    MenuMusic::Stop();
    EXPECT_FALSE(Sounding()) << "paused while a level's physics runs";
    MenuMusic::Play();
    EXPECT_TRUE(Sounding());
    // With the engine gone there is no player left to reach; the call after this has no
    // expectation, and the test passes if it simply returns.
    engine.reset();  // the player goes with the run
    MenuMusic::Play();
}

TEST_F(SettingsTest, OpeningAnyOtherPanelReportsItsNameWithoutBlanks) {
    LoadHome();
    GameObject& panel = At("Canvas/ExitDialog");
    // The blank is put into the name on purpose: the event must report "Exit Dialog" as
    // "ExitDialog".
    panel.SetName("Exit Dialog");
    At("Canvas/Header/Settings").GetComponent<OpenButton>()->Open(&panel);
    EXPECT_TRUE(panel.activeSelf());
    auto events = Events();
    EXPECT_TRUE(Has(events, "openGameObject gameObjetName=ExitDialog"));
    EXPECT_FALSE(Has(events, "openSettings"));
    At("Canvas/Header/Settings").AddComponent<CloseButton>().Close(&panel);
    EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
}  // namespace lumeko::test
