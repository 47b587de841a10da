// The home screen's chapter and level menu: one vertical scroll list of chapter items, each with a grid of
// level items, built once from the catalogue when the menu comes into the scene and scrolled so that the
// chapter of the last opened level is at the top.
//
// Sizes follow the width W of the menu's canvas (screen pixels on a pixel canvas, canvas units on a scaled
// one): a chapter item is W x 1.4 high, its level cells W / 4 square with W / 100 gaps, and the items are
// 20 units apart, which the scroll offset of the last opened chapter relies on.
#pragma once

#include <string>
#include <vector>

#include "core/Level.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/PaidOffer.h"

namespace lumeko {

class GameObject;
class ScrollRect;
class ChaptersMenu;

class ChapterController : public Component {
public:
    int _chapter = 0;
    Ref<ChaptersMenu> chaptersMenuInstant;
    Ref<GameObject> lookScreenPanel;  // the lock overlay with the unlock offer
    Ref<GameObject> chapterContent;   // the grid of the chapter's level items
    Ref<Text> chapterNameText;
    Ref<Text> chapterLockedText;
    /// The unlock offer's buttons on the overlay: hidden on a coming-soon chapter, whose levels are not out
    /// yet, so that no gems or video buy a chapter with nothing to play.
    std::vector<Ref<GameObject>> unlockButtons;

    void Initializing(const Chapter& chapter);
    /// Unlocks the item's chapter (saved at once), hides the overlay and congratulates.
    void UnlockTheChapter();

protected:
    /// A resized screen lays the item out as a fresh start at that size would.
    void LateUpdate() override;
    bool Resting() const override { return true; }  // follows the screen's size only

private:
    void Fit(float menuWidth);
    float fittedWidth_ = -1;
};

class LevelController : public Component {
public:
    int _level = 0;
    int _chapter = 0;
    int _indexInChapterLevels = 0;
    Ref<ChaptersMenu> chaptersMenuInstant;
    Ref<GameObject> LastHere;                // the marker on the last opened level
    std::vector<Ref<GameObject>> keysArray;  // key icons, hidden in the template
    Sprite receivedKeySprite;                // drawn on the icons of collected keys
    Ref<Graphic> borderImage;                // its opacity shows the lock state
    Ref<GameObject> lockIcon;                // the small lock shown on a locked level, hidden in the template
    Ref<Text> levelNameText;

    static constexpr const char* kLevelLockedMessage = "Win previous levels to unlock this one.";
    // The two blanks before the chapter number are part of the game's text, shown and matched letter for letter.
    static constexpr const char* kChapterLockedMessage = "For playing this level, first unlock the chapter  ";

    void Initializing(const Level& level);
    /// Shows one icon per key of the level, collected ones with receivedKeySprite. A level with more keys
    /// than the template has icons shows as many as there are.
    void InitKeys(const Level& level);
    /// Bound to the level item's button: starts the level, or says why it cannot start.
    void PlayLevels();
};

class ChaptersMenu : public Component {
public:
    Ref<RectTransform> chapterListContent;  // the scroll view's content; its layout stacks the items
    Ref<GameObject> levelListContent;       // kept for the scene data; the menu does not use it
    Ref<GameObject> chapterItemPrefab;
    Ref<GameObject> levelItemPrefab;

    static constexpr float kChapterItemWidth = 1370;
    static constexpr float kChapterGap = 20;

    void FillChapterList(const std::vector<ChapterRef>& chapterArray);
    void FillLevelList(int chapterNumber, GameObject& chapterLevelList);
    /// The record of the last opened level found while filling, or none.
    const LevelRef& lastlevelRecord() const { return lastlevel; }

    /// The width W that the menu's sizes follow: its root canvas's width in canvas units.
    static float MenuWidth(const Component& onCanvas);

protected:
    void Awake() override;

private:
    LevelRef lastlevel;
};

/// The two ways to unlock a chapter item's chapter: pay gems or watch a rewarded video (the game's one
/// offer path, PaidOffer).
class UnlockChapter : public Component {
public:
    Ref<ChapterController> chapterController;

    void ViewVideoToUnlockChapter();
    void UseGemToUnlockChapter();
    bool subscribed() const { return offer_.waiting(); }

protected:
    void OnDestroy() override { offer_.Drop(); }

private:
    void UnlockTheChapter();

    PaidOffer offer_{[this] { UnlockTheChapter(); }};
};

/// Scroll helpers of a scroll view; each brings the layout up to date first.
class ScrollViewExtensions {
public:
    /// Content at (0, y).
    static void SnapToY(ScrollRect& scroller, int y);
    /// Brings `child` to the scroll view's origin along the axes that scroll.
    static void SnapTo(ScrollRect& scroller, RectTransform& child);
    /// The content position that would bring `child` into view; changes nothing.
    static Vec2 GetSnapToPositionToBringChildIntoView(ScrollRect& instance, RectTransform& child);
};

}  // namespace lumeko
