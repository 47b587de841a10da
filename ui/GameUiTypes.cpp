/*
 * Fills the global TypeRegistry with the menu, sound, navigation and tutorial components, so that
 * they can be reached by string. One pass adds each type under a name, then chains on its exposed
 * fields and methods, each a string paired with a member pointer. The strings are the contract
 * with scene data and templates: a C++ member can be renamed freely while its string stays, but a
 * changed string cuts off the content that uses it. No component is created here.
 */
#include "ui/GameUiTypes.h"

#include "platform/engine/TypeRegistry.h"
#include "ui/AlertDialog.h"
#include "ui/ChaptersMenu.h"
#include "ui/Counters.h"
#include "ui/Music.h"
#include "ui/Navigation.h"
#include "ui/OnBoardingController.h"
#include "ui/PanelButtons.h"
#include "ui/ShareAndRate.h"
#include "ui/TutorPalette.h"
#include "ui/TutorPointer.h"

namespace lumeko {

// Names resolve only once this has run, so call it before loading content that uses these types.
// Members are taken from outside their classes and so must be accessible here; private state such
// as MusicPlayer::subscribed_ stays unlisted.
void RegisterGameUiTypes() {
    // Keep the reference: a plain auto would ask for a copy, and entries added to a copy would not
    // reach the global registry.
    auto& r = TypeRegistry::Global();
    // The compiler checks the member pointer but not the string beside it, so a misspelt string
    // still builds and the mismatch appears only when content looks the name up.
    r.Add<AlertDialog>("AlertDialog")
        .Field("animator", &AlertDialog::animator)
        .Field("text", &AlertDialog::text)
        .Method("CloseDialog", &AlertDialog::CloseDialog)
        .Method("DialogEnded", &AlertDialog::DialogEnded);

    // The chapter and level menu.
    r.Add<ChaptersMenu>("ChaptersMenu")
        .Field("chapterListContent", &ChaptersMenu::chapterListContent)
        .Field("levelListContent", &ChaptersMenu::levelListContent)
        .Field("chapterItemPrefab", &ChaptersMenu::chapterItemPrefab)
        .Field("levelItemPrefab", &ChaptersMenu::levelItemPrefab);
    r.Add<ChapterController>("ChapterController")
        .Field("_chapter", &ChapterController::_chapter)
        .Field("chaptersMenuInstant", &ChapterController::chaptersMenuInstant)
        .Field("lookScreenPanel", &ChapterController::lookScreenPanel)
        .Field("chapterContent", &ChapterController::chapterContent)
        .Field("chapterNameText", &ChapterController::chapterNameText)
        .Field("chapterLockedText", &ChapterController::chapterLockedText)
        .Field("unlockButtons", &ChapterController::unlockButtons)
        .Method("UnlockTheChapter", &ChapterController::UnlockTheChapter);
    r.Add<LevelController>("LevelController")
        .Field("_level", &LevelController::_level)
        .Field("_chapter", &LevelController::_chapter)
        .Field("_indexInChapterLevels", &LevelController::_indexInChapterLevels)
        .Field("chaptersMenuInstant", &LevelController::chaptersMenuInstant)
        .Field("LastHere", &LevelController::LastHere)
        .Field("keysArray", &LevelController::keysArray)
        .Field("receivedKeySprite", &LevelController::receivedKeySprite)
        .Field("borderImage", &LevelController::borderImage)
        .Field("lockIcon", &LevelController::lockIcon)
        .Field("levelNameText", &LevelController::levelNameText)
        .Method("PlayLevels", &LevelController::PlayLevels);
    r.Add<UnlockChapter>("UnlockChapter")
        .Field("chapterController", &UnlockChapter::chapterController)
        .Method("ViewVideoToUnlockChapter", &UnlockChapter::ViewVideoToUnlockChapter)
        .Method("UseGemToUnlockChapter", &UnlockChapter::UseGemToUnlockChapter);

    // Counters and celebrations.
    r.Add<TotalGems>("TotalGems")
        .Field("animator", &TotalGems::animator)
        .Field("gemsText", &TotalGems::gemsText)
        .Field("showReceiveAnimationonDiplay", &TotalGems::showReceiveAnimationonDiplay)
        .Method("resetTriger", &TotalGems::resetTrigger)
        .Method("ShowReceiveAnimationonDiplay", &TotalGems::ShowReceiveAnimationonDiplay);
    r.Add<TotalStars>("TotalStars").Field("starsText", &TotalStars::starsText);
    r.Add<GemLoseAnimation>("GemLoseAnimation").Method("CloseAnimation", &GemLoseAnimation::CloseAnimation);
    r.Add<EndOfChapter>("EndOfChapter")
        .Field("audioSource", &EndOfChapter::audioSource)
        .Field("animation", &EndOfChapter::animation)
        .Field("text", &EndOfChapter::text)
        .Method("ShowFireWork", &EndOfChapter::ShowFireWork)
        .Method("StopFireworkAudio", &EndOfChapter::StopFireworkAudio)
        .Method("Close", &EndOfChapter::Close);
    r.Add<Firework>("Firework")
        .Field("animator", &Firework::animator)
        .Field("image", &Firework::image)
        .Method("PlayFirework", &Firework::PlayFirework);

    // Music, sound and panels.
    r.Add<MusicPlayer>("MusicPlayer")
        .Field("musicClip", &MusicPlayer::musicClip)
        .Method("PlayMusic", &MusicPlayer::PlayMusic)
        .Method("StopMusic", &MusicPlayer::StopMusic)
        .Method("ChangeMusicMute", &MusicPlayer::ChangeMusicMute);
    // The string HandelToggleImage is spelt differently from the C++ method HandleToggleImage.
    // Lookup goes by the string, so tidying it would break content bound to that spelling.
    r.Add<MusicButton>("MusicButton")
        .Field("image", &MusicButton::image)
        .Method("ToggleMusic", &MusicButton::ToggleMusic)
        .Method("HandelToggleImage", &MusicButton::HandleToggleImage);
    r.Add<SFXButton>("SFXButton")
        .Field("image", &SFXButton::image)
        .Method("ToggleSFX", &SFXButton::ToggleSFX)
        .Method("HandelToggleImage", &SFXButton::HandleToggleImage);
    // Open has no field for its panel: the binding passes it as the argument, so one component can
    // serve several panels.
    r.Add<OpenButton>("OpenButton").Method("Open", &OpenButton::Open);
    r.Add<CloseButton>("CloseButton").Method("Close", &CloseButton::Close).Method("DestroyIt", &CloseButton::DestroyIt);

    // Navigation.
    r.Add<back_with_back_button>("back_with_back_button");
    // With exitDialog unset, a double press opens nothing, while a single press still shows the
    // notice.
    r.Add<exit_with_back_button>("exit_with_back_button").Field("exitDialog", &exit_with_back_button::exitDialog);
    // exit hides the button's grandparent before quitting, so the button must sit exactly two
    // levels below the dialog.
    r.Add<exit_button>("exit_button").Method("exit", &exit_button::exit);
    // Differs from exit_button by more than its spelling: this one only quits and touches no
    // dialog.
    r.Add<ExitButton>("ExitButton").Method("exit", &ExitButton::exit);
    r.Add<RetryButton>("RetryButton").Method("retry", &RetryButton::retry);
    // There are no members to expose, yet the entry is needed: a scene refers to the type by name,
    // and its Start does the work.
    r.Add<TapHandlerHomeController>("TapHandlerHomeController");
    r.Add<HandClicked>("HandClicked").Method("OnClick", &HandClicked::OnClick);

    // The tutorial.
    r.Add<TutorPointer>("TutorPointer")
        .Field("target", &TutorPointer::target)
        .Field("bob", &TutorPointer::bob)
        .Field("bobSeconds", &TutorPointer::bobSeconds)
        .Field("bobs", &TutorPointer::bobs);
    r.Add<TutorPalette>("TutorPalette").Field("slot", &TutorPalette::slot);
    // Both references must be set, since a tap is ignored while either is null.
    r.Add<TutorSlotTap>("TutorSlotTap").Field("slot", &TutorSlotTap::slot).Field("tutorial", &TutorSlotTap::tutorial);
    // The current section and page are private and unlisted, so content cannot preset them; both
    // begin at 0.
    r.Add<OnBoardingController>("OnBoardingController")
        .Field("tutorContainer", &OnBoardingController::tutorContainer)
        .Field("homePageTutors", &OnBoardingController::homePageTutors)
        .Field("level1Tutors", &OnBoardingController::level1Tutors)
        .Field("levelTutors", &OnBoardingController::levelTutors)
        .Field("section", &OnBoardingController::section)
        .Method("Next", &OnBoardingController::Next)
        .Method("Prev", &OnBoardingController::Prev)
        .Method("CloseCurrent", &OnBoardingController::CloseCurrent)
        .Method("CloseAll", &OnBoardingController::CloseAll);

    // Share, rate and version.
    r.Add<ShareTheGame>("ShareTheGame").Method("ShareIt", &ShareTheGame::ShareIt);
    r.Add<RateUsButton>("RateUsButton")
        .Method("RateUs", &RateUsButton::RateUs)
        .Method("OtherGames", &RateUsButton::OtherGames);
    r.Add<VersionLabel>("VersionLabel").Field("versionText", &VersionLabel::versionText);
}

}  // namespace lumeko
