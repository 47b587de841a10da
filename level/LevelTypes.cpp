/*
 * Enters the components of level play in the global type registry, so that they and their members
 * can be reached by name. Each chain opens with Add for one type and goes on with pairs of a
 * string and a member pointer. The compiler checks the pointer but not the string, so a renamed
 * member must be changed here while its string can stay, and a mistyped string goes unnoticed by
 * the build. A new component needs its header above and its own chain below.
 */
#include "level/LevelTypes.h"

#include "level/ButtonAddController.h"
#include "level/CountUp.h"
#include "level/GameControl.h"
#include "level/GetExtraCoins.h"
#include "level/HintAnswer.h"
#include "level/ItemPrice.h"
#include "level/Key.h"
#include "level/LevelName.h"
#include "level/LevelSkip.h"
#include "level/PieceInfo.h"
#include "level/PlaceElement.h"
#include "level/ProgressBar.h"
#include "level/RemainingCoinsAnimatorReset.h"
#include "level/ResultStars.h"
#include "level/SelectElement.h"
#include "level/SelectElementButton.h"
#include "level/StartControl.h"
#include "level/TapHandler.h"
#include "level/Target.h"
#include "level/TreasureBox.h"
#include "platform/engine/TypeRegistry.h"

namespace lumeko {

void RegisterLevelTypes() {
    // Held by reference: a plain auto would ask for a copy, and the entries would not reach the
    // shared registry.
    auto& r = TypeRegistry::Global();
    // Types, fields and methods are named as their strings spell them, upper and lower case
    // included; copy them exactly when referring to them elsewhere.
    r.Add<TapHandler>("TapHandler")
        .Field("tapBlocked", &TapHandler::tapBlocked)
        .Field("tapTimeThreshold", &TapHandler::tapTimeThreshold)
        .Method("ResetTapHandler", &TapHandler::ResetTapHandler);
    // "RecievedStarSprite" is the one string in this function that differs from its member,
    // ReceivedStarSprite; correcting the spelling would change the registered name. GoHome is
    // overloaded, so the cast picks the version without arguments; a bare &GameControl::GoHome
    // would be ambiguous.
    r.Add<GameControl>("GameControl")
        .Field("GameTime", &GameControl::GameTime)
        .Field("levelCoin", &GameControl::levelCoin)
        .Field("levelEarnCoinAmount", &GameControl::levelEarnCoinAmount)
        .Field("levelRewardsAmount", &GameControl::levelRewardsAmount)
        .Field("keysRewardsAmount", &GameControl::keysRewardsAmount)
        .Field("selectElement", &GameControl::selectElement)
        .Field("RecievedStarSprite", &GameControl::ReceivedStarSprite)
        .Field("stars", &GameControl::stars)
        .Field("remainingTime", &GameControl::remainingTime)
        .Field("remainingMoney", &GameControl::remainingMoney)
        .Field("gameOverText", &GameControl::gameOverText)
        .Field("gameOverStars", &GameControl::gameOverStars)
        .Field("gameOverTime", &GameControl::gameOverTime)
        .Field("gameOverCoin", &GameControl::gameOverCoin)
        .Field("gameoverEarnedText", &GameControl::gameoverEarnedText)
        .Field("gameOver", &GameControl::gameOver)
        .Field("gameOverNext", &GameControl::gameOverNext)
        .Field("gameoverEarned", &GameControl::gameoverEarned)
        .Field("gameoverSkipButton", &GameControl::gameoverSkipButton)
        .Field("getExtraCoinPanel", &GameControl::getExtraCoinPanel)
        .Field("gameoverAudioSource", &GameControl::gameoverAudioSource)
        .Field("winClip", &GameControl::winClip)
        .Field("looseClip", &GameControl::looseClip)
        .Field("gameoverBorder", &GameControl::gameoverBorder)
        .Field("gameoverWinImage", &GameControl::gameoverWinImage)
        .Field("gameOverLoseBorderSprite", &GameControl::gameOverLoseBorderSprite)
        .Field("winImageSpriteList", &GameControl::winImageSpriteList)
        .Field("CoinsAnimator", &GameControl::CoinsAnimator)
        .Field("timerAnimator", &GameControl::timerAnimator)
        .Field("endOfChapterPanel", &GameControl::endOfChapterPanel)
        .Method("SavePlacedItems", &GameControl::SavePlacedItems)
        .Method("ShowGameover", &GameControl::ShowGameover)
        .Method("Retry", &GameControl::Retry)
        .Method("Next", &GameControl::Next)
        .Method("GoHome", static_cast<void (GameControl::*)()>(&GameControl::GoHome))
        .Method("Home", &GameControl::Home)
        .Method("StopAttempt", &GameControl::StopAttempt);
    // Only the sound is registered. The completion flag and the controller are private and are set
    // through the Objective interface, so a key stays scenery until SetGameControl is called on
    // it.
    r.Add<Key>("Key").Field("audioSource", &Key::audioSource);
    r.Add<TreasureBox>("TreasureBox")
        .Field("spriteAnimator", &TreasureBox::spriteAnimator)
        .Field("audioSource", &TreasureBox::audioSource);
    // The type's name is lower case in the code as well as in the string, unlike its neighbours.
    r.Add<target>("target").Field("gameOverPanel", &target::gameOverPanel).Method("end", &target::end);
    r.Add<StartControl>("StartControl")
        .Field("gameControl", &StartControl::gameControl)
        .Field("audioSource", &StartControl::audioSource)
        .Field("label", &StartControl::label)
        .Field("stopSprite", &StartControl::stopSprite)
        .Method("play", &StartControl::play);
    // An ItemPrice whose fields are never set keeps its defaults: a price of 100, the type "Coin"
    // and an empty Info, which means no explanation to show.
    r.Add<ItemPrice>("ItemPrice")
        .Field("Price", &ItemPrice::Price)
        .Field("PriceType", &ItemPrice::PriceType)
        .Field("Info", &ItemPrice::Info);
    r.Add<PieceInfo>("PieceInfo").Field("title", &PieceInfo::title).Field("text", &PieceInfo::text);
    // _selectElement is a field here and in SelectElementButton, but a method in SelectElement.
    // The names do not clash, because each chain binds members of its own type.
    r.Add<ButtonAddController>("ButtonAddController")
        .Field("_selectElement", &ButtonAddController::_selectElement)
        .Field("elements", &ButtonAddController::elements)
        .Field("isNecessary", &ButtonAddController::isNecessary)
        .Method("ShowSelectElement", &ButtonAddController::ShowSelectElement);
    r.Add<SelectElement>("SelectElement")
        .Field("content", &SelectElement::content)
        .Field("button", &SelectElement::button)
        .Field("removePicture", &SelectElement::removePicture)
        .Field("infoPanel", &SelectElement::infoPanel)
        .Field("infoText", &SelectElement::infoText)
        .Method("Show", &SelectElement::Show)
        .Method("Hide", &SelectElement::Hide)
        .Method("_selectElement", &SelectElement::_selectElement);
    // "SowInfoPanel" is spelled alike in the string and in the class. "Image" and "ImageTransform"
    // start with a capital, whereas SelectableElement below has "image".
    r.Add<SelectElementButton>("SelectElementButton")
        .Field("elementCode", &SelectElementButton::elementCode)
        .Field("_selectElement", &SelectElementButton::_selectElement)
        .Field("infoPanel", &SelectElementButton::infoPanel)
        .Field("showInfoButton", &SelectElementButton::showInfoButton)
        .Field("coinIcon", &SelectElementButton::coinIcon)
        .Field("ImageTransform", &SelectElementButton::ImageTransform)
        .Field("Image", &SelectElementButton::Image)
        .Field("InfoText", &SelectElementButton::InfoText)
        .Field("ButtonText", &SelectElementButton::ButtonText)
        .Field("infoTextString", &SelectElementButton::infoTextString)
        .Method("OnClickedButton", &SelectElementButton::OnClickedButton)
        .Method("SowInfoPanel", &SelectElementButton::SowInfoPanel);
    // Has no header of its own in the list above: its declaration arrives through one of the
    // others.
    r.Add<SelectableElement>("SelectableElement")
        .Field("image", &SelectableElement::image)
        .Field("text", &SelectableElement::text)
        .Field("key", &SelectableElement::key);
    // selectElement is a method here, while GameControl registers a field of that name.
    r.Add<PlaceElement>("PlaceElement")
        .Field("selectPanel", &PlaceElement::selectPanel)
        .Field("elements", &PlaceElement::elements)
        .Method("ClickToAdd", &PlaceElement::ClickToAdd)
        .Method("selectElement", &PlaceElement::selectElement)
        .Method("ClickToRemove", &PlaceElement::ClickToRemove);
    // slots, items, labels and texts run in parallel: entry i of each belongs to answer i, so a
    // change to one list must keep the others in step. spots may be left unset, and the parent's
    // child "Spots" is then used. The pictures and name positions built while the panel is open
    // are private and stay out of the registry.
    r.Add<HintAnswer>("HintAnswer")
        .Field("slots", &HintAnswer::slots)
        .Field("items", &HintAnswer::items)
        .Field("labels", &HintAnswer::labels)
        .Field("texts", &HintAnswer::texts)
        .Field("spots", &HintAnswer::spots)
        .Field("card", &HintAnswer::card);
    // Shares the names gameControl and stars with other types here; delay also appears in CountUp,
    // as a separate field with its own value.
    r.Add<ResultStars>("ResultStars")
        .Field("gameControl", &ResultStars::gameControl)
        .Field("stars", &ResultStars::stars)
        .Field("emptySprite", &ResultStars::emptySprite)
        .Field("fullSprite", &ResultStars::fullSprite)
        .Field("delay", &ResultStars::delay)
        .Field("interval", &ResultStars::interval)
        .Field("popSeconds", &ResultStars::popSeconds)
        .Field("spacing", &ResultStars::spacing);
    r.Add<CountUp>("CountUp")
        .Field("shown", &CountUp::shown)
        .Field("delay", &CountUp::delay)
        .Field("duration", &CountUp::duration);
    // DisplayingEnded has to stay registered and public, as the entrance animation ends by calling
    // it. RemoveBanner is private and is reached from inside the class alone. kShowDelay is a
    // compile-time constant, not a field, so changing the wait means rebuilding.
    r.Add<LevelName>("LevelName")
        .Field("gameControl", &LevelName::gameControl)
        .Field("PrevLevelName", &LevelName::PrevLevelName)
        .Field("levelName", &LevelName::levelName)
        .Field("nextLevelName", &LevelName::nextLevelName)
        .Field("gameoverLevelName", &LevelName::gameoverLevelName)
        .Method("Show", &LevelName::Show)
        .Method("DisplayingEnded", &LevelName::DisplayingEnded);
    r.Add<ProgressBar>("ProgressBar")
        .Field("maximumTime", &ProgressBar::maximumTime)
        .Field("currentTime", &ProgressBar::currentTime)
        .Field("burning", &ProgressBar::burning)
        .Field("progressBarType", &ProgressBar::progressBarType)
        .Field("closeOnTimeEnded", &ProgressBar::closeOnTimeEnded)
        .Field("gameControl", &ProgressBar::gameControl)
        .Field("DoubleAnimation", &ProgressBar::DoubleAnimation)
        .Method("ViewVideo", &ProgressBar::ViewVideo);
    r.Add<RemainingCoinsAnimatorReset>("RemainingCoinsAnimatorReset")
        .Field("CoinsAnimator", &RemainingCoinsAnimatorReset::CoinsAnimator)
        .Method("resetAnimator", &RemainingCoinsAnimatorReset::resetAnimator);
    // Only the two ways to pay are registered. Skip itself is private and is handed to the offer
    // as its callback, so no name registered here skips the level directly.
    r.Add<LevelSkip>("LevelSkip")
        .Field("gameControl", &LevelSkip::gameControl)
        .Method("UseGemToSkipLevel", &LevelSkip::UseGemToSkipLevel)
        .Method("ViewVideoToSkipLevel", &LevelSkip::ViewVideoToSkipLevel);
    // gemNumbers_ is left out: Start works it out from the controller's levelEarnCoinAmount, so
    // the amount is set on GameControl and not here.
    r.Add<GetExtraCoins>("GetExtraCoins")
        .Field("gameControl", &GetExtraCoins::gameControl)
        .Field("videoText", &GetExtraCoins::videoText)
        .Field("gemText", &GetExtraCoins::gemText)
        .Field("gemsLoseAnimation", &GetExtraCoins::gemsLoseAnimation)
        .Method("UseGemToEarnExtraCoins", &GetExtraCoins::UseGemToEarnExtraCoins)
        .Method("ViewVideoToEarnExtraCoins", &GetExtraCoins::ViewVideoToEarnExtraCoins)
        .Method("Close", &GetExtraCoins::Close);
}

}  // namespace lumeko
