/*
 * Builds the scrolling list of chapters and levels from the catalogue and answers the presses made
 * in it. When the menu awakes it clears the list, makes an item per chapter and fills that
 * chapter's grid, noting on the way the record of the last opened level, which then decides the
 * scroll offset. Items keep only numbers, and a press on a level looks its record up in the
 * catalogue again, so the lock state is the one at the time of the press. Chapter numbers count
 * from 1 and catalogue indices from 0, hence the subtractions. A paid unlock comes back through
 * the offer's callback to the chapter item.
 */
#include "ui/ChaptersMenu.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "progress/GameParametersController.h"
#include "progress/GemController.h"
#include "progress/LevelChapterController.h"
#include "progress/PlayController.h"
#include "services/AnalyticsEvents.h"
#include "services/EventHandler.h"
#include "ui/AlertDialog.h"

namespace lumeko {

namespace {

// The index runs upward over the parent's own child list, so this relies on Destroy leaving the
// list unchanged until later. If children left the list at once, every second one would be
// skipped.
void DestroyChildren(GameObject& parent) {
    for (int i = 0; i < parent.childCount(); ++i) GameObject::Destroy(parent.GetChild(i));
}

void ResetPlacement(GameObject& item) {
    item.transform().SetLocalPosition({1, 1, 1});
    item.transform().SetLocalScale({1, 1, 1});
}

}  // namespace

// ---- ChaptersMenu ----

float ChaptersMenu::MenuWidth(const Component& onCanvas) {
    // The walk goes on to the top of the hierarchy and overwrites its find, so the outermost
    // canvas wins over nested ones. A screen 1080 pixels wide at scale 2 gives 540; with no
    // canvas, or a scale that is not positive, the width stays in pixels.
    const Canvas* root = nullptr;
    for (const GameObject* o = &onCanvas.gameObject(); o; o = o->parent())
        if (const Canvas* c = o->GetComponent<Canvas>()) root = c;
    float scale = root ? root->scaleFactor() : 1.f;
    return static_cast<float>(Screen::width()) / (scale > 0 ? scale : 1.f);
}

void ChaptersMenu::Awake() { FillChapterList(LevelChapterController::Instance().GetChaptersArray()); }

void ChaptersMenu::FillChapterList(const std::vector<ChapterRef>& chapterArray) {
    // Checked before anything is cleared, so a menu with a missing reference keeps the children it
    // has.
    if (!chapterListContent || !chapterItemPrefab || !levelItemPrefab) {
        Log::Error("chapter menu: the list content or an item template is not set");
        return;
    }
    GameObject& list = chapterListContent->gameObject();
    DestroyChildren(list);
    for (const ChapterRef& chapter : chapterArray) {
        if (!chapter) continue;
        GameObject& item = GameObject::Instantiate(*chapterItemPrefab, &list, false);
        item.SetName(chapter->chapterName);  // a path that testers and scripts can name
        ChapterController* controller = item.GetComponent<ChapterController>();
        if (!controller) {
            Log::Error("chapter menu: the chapter item template has no ChapterController");
            GameObject::Destroy(item);
            return;
        }
        // Initializing measures the menu by walking up from the item to its canvas, so the item
        // must already hang under the list, as Instantiate has arranged above.
        controller->Initializing(*chapter);
        controller->chaptersMenuInstant = this;
        // Besides making the level items, this call may set lastlevel, so the scrolling below has
        // to wait until the loop is done.
        if (controller->chapterContent) FillLevelList(chapter->chapterNumber, *controller->chapterContent);
        ResetPlacement(item);
        if (auto* rect = item.GetComponent<RectTransform>())
            rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, kChapterItemWidth);
    }
    if (!lastlevel) return;
    auto* scroller = GetComponent<ScrollRect>();
    if (!scroller) return;
    // The offset is the height of the chapters above plus their gaps. For a width of 500 and
    // chapter 3 it is (700 + 20) * 2 = 1440, and for chapter 1 it is 0.
    float w = MenuWidth(*this);
    // Single precision, truncated toward zero: the same arithmetic on every target, so the list lands on the
    // same whole pixel in a window, headless and in a browser.
    float y = (w * 1.4f + kChapterGap) * static_cast<float>(lastlevel->chapterNumber - 1);
    ScrollViewExtensions::SnapToY(*scroller, static_cast<int>(y));
}

void ChaptersMenu::FillLevelList(int chapterNumber, GameObject& chapterLevelList) {
    const auto& chapters = LevelChapterController::Instance().GetChaptersArray();
    // A number outside the catalogue or an empty entry returns before the grid is cleared, so its
    // present children stay.
    if (chapterNumber < 1 || chapterNumber > static_cast<int>(chapters.size()) || !chapters[chapterNumber - 1]) return;
    const Chapter& chapter = *chapters[chapterNumber - 1];
    DestroyChildren(chapterLevelList);
    int lastOpened = LevelChapterController::Instance().LastOpenedLevelNumber();
    for (const LevelRef& level : chapter.levelsArray) {
        if (!level) continue;
        GameObject& item = GameObject::Instantiate(*levelItemPrefab, &chapterLevelList, false);
        item.SetName(level->LevelName);
        LevelController* controller = item.GetComponent<LevelController>();
        if (!controller) {
            Log::Error("chapter menu: the level item template has no LevelController");
            GameObject::Destroy(item);
            return;
        }
        controller->Initializing(*level);
        controller->chaptersMenuInstant = this;
        ResetPlacement(item);
        // The record carries its chapter number, which is all that FillChapterList needs to find
        // the scroll offset.
        if (level->levelNumber == lastOpened) lastlevel = level;
    }
}

// ---- ChapterController ----

void ChapterController::Initializing(const Chapter& chapter) {
    _chapter = chapter.chapterNumber;
    if (chapterNameText) chapterNameText->text = chapter.chapterName;
    if (lookScreenPanel) lookScreenPanel->SetActive(!chapter.isUnlocked);
    if (chapterLockedText) chapterLockedText->text = chapter.chapterName + " is locked";
    // These texts replace the ones set just above, so this block has to come after them. The
    // overlay itself follows isUnlocked alone.
    if (chapter.isComingSoon) {
        if (chapterLockedText) chapterLockedText->text = chapter.chapterName + " is coming soon";
        if (chapterNameText) chapterNameText->text = chapter.chapterName + " (Coming Soon)";
    }
    for (Ref<GameObject>& button : unlockButtons)
        if (button) button->SetActive(!chapter.isComingSoon);
    Fit(ChaptersMenu::MenuWidth(*this));
}

// Remembers the width it used, so that LateUpdate can tell when to run it again. A width of 1000
// gives cells of 250, gaps of 10 and an item 1400 high.
void ChapterController::Fit(float w) {
    fittedWidth_ = w;
    if (chapterContent)
        if (auto* grid = chapterContent->GetComponent<GridLayoutGroup>()) {
            grid->cellSize = {w * 0.25f, w * 0.25f};
            grid->spacing = {w * 0.01f, w * 0.01f};
        }
    if (auto* rect = GetComponent<RectTransform>())
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, w * 1.4f);
}

void ChapterController::LateUpdate() {
    if (fittedWidth_ < 0) return;  // not yet filled in
    const float w = ChaptersMenu::MenuWidth(*this);
    // An exact comparison is enough, since an unchanged screen and scale give the same quotient;
    // the sizes are set again only after a real change.
    if (w != fittedWidth_) Fit(w);
}

void ChapterController::UnlockTheChapter() {
    // PlayLevels reads the chapter's lock from the catalogue, so this update is what lets the
    // levels start; hiding the overlay only changes the picture.
    LevelChapterController::Instance().UpdateChapterData(_chapter, true);
    if (lookScreenPanel) lookScreenPanel->SetActive(false);
    EventHandler::Instance().logEvent(AnalyticsEvents::ChapterUnlocked(_chapter));
    ShowAlert("Congratulations. Chapter " + std::to_string(_chapter) + " was successfully unlocked.");
}

// ---- LevelController ----

void LevelController::Initializing(const Level& level) {
    _level = level.levelNumber;
    _chapter = level.chapterNumber;
    _indexInChapterLevels = level.indexInChapterLevels;
    if (levelNameText) levelNameText->text = std::to_string(level.levelNumber);
    if (borderImage) {
        // The colour is read first and only its alpha changed, so the border keeps the tint given
        // in the template.
        Color c = borderImage->color();
        c.a = level.isUnlocked ? 1.0f : 0.3f;
        borderImage->SetColor(c);
    }
    // A dimmed tile alone reads as a faint button: the lock says why it does not start.
    if (lockIcon) lockIcon->SetActive(!level.isUnlocked);
    // The marker is only ever switched on here, so the template has to keep it hidden for the
    // other levels.
    if (level.levelNumber == LevelChapterController::Instance().LastOpenedLevelNumber() && LastHere)
        LastHere->SetActive(true);
    InitKeys(level);
}

void LevelController::InitKeys(const Level& level) {
    // A level may hold more keys than the template has icons: show what fits rather than fail at every start.
    int shown = std::min(level.keysNumber, static_cast<int>(keysArray.size()));
    // Collected keys take the first icons: with 3 keys and 2 received, icons 0 and 1 get the
    // received picture and icon 2 keeps its own. An empty reference still uses up its place in the
    // count.
    for (int i = 0; i < shown; ++i) {
        GameObject* icon = keysArray[static_cast<size_t>(i)].Get();
        if (!icon) continue;
        icon->SetActive(true);
        if (i < level.receivedKeysNumber)
            if (auto* image = icon->GetComponent<Image>()) image->sprite = receivedKeySprite;
    }
}

void LevelController::PlayLevels() {
    const auto& chapters = LevelChapterController::Instance().GetChaptersArray();
    // The chapter is a number from 1 and the level an index from 0, so the two range checks
    // differ. Anything that no longer matches the catalogue makes the press do nothing.
    if (_chapter < 1 || _chapter > static_cast<int>(chapters.size()) || !chapters[_chapter - 1]) return;
    const Chapter& chapter = *chapters[_chapter - 1];
    if (_indexInChapterLevels < 0 || _indexInChapterLevels >= static_cast<int>(chapter.levelsArray.size())) return;
    const LevelRef& level = chapter.levelsArray[_indexInChapterLevels];
    if (!level) return;
    // The level's own lock is tested first, so a locked level in a locked chapter gives the
    // message about winning previous levels.
    if (!level->isUnlocked) {
        ShowAlert(kLevelLockedMessage);
        return;
    }
    if (!chapter.isUnlocked) {
        ShowAlert(kChapterLockedMessage + std::to_string(_chapter));
        return;
    }
    PlayController::Instance().PlayLevel(level);
}

// ---- UnlockChapter ----

void UnlockChapter::UseGemToUnlockChapter() {
    if (!chapterController) return;
    // Copied out so that the callback below holds a plain number and does not depend on the
    // chapter item.
    const int chapter = chapterController->_chapter;
    // Logged before the check, so that refused attempts show in the funnel too.
    offer_.PayWithGems(GameParametersController::Instance().GetGemNumbersToUnlockChapter(),
                       [chapter](int gems) { return AnalyticsEvents::TryToUnlockChapter(chapter, PayBy::Gem, gems); });
}

void UnlockChapter::ViewVideoToUnlockChapter() {
    if (!chapterController) return;
    offer_.PayWithVideo(AnalyticsEvents::TryToUnlockChapter(chapterController->_chapter, PayBy::Video,
                                                            GemController::Instance().GetGemNumbers()));
}

void UnlockChapter::UnlockTheChapter() {
    // Called by the offer, possibly well after the press when a video was watched, so the
    // reference is tested again.
    if (chapterController) chapterController->UnlockTheChapter();
}

// ---- ScrollViewExtensions ----

void ScrollViewExtensions::SnapToY(ScrollRect& scroller, int y) {
    Canvas::ForceUpdateCanvases();
    if (!scroller.content) return;
    // Ends any glide still in progress, which would otherwise carry the content away from the
    // position set next.
    scroller.StopMovement();
    scroller.content->SetAnchoredPosition({0, static_cast<float>(y)});
}

void ScrollViewExtensions::SnapTo(ScrollRect& scroller, RectTransform& child) {
    Canvas::ForceUpdateCanvases();
    if (!scroller.content) return;
    const Transform& own = scroller.transform();
    // Both points are taken in the scroll view's space, so their difference does not depend on how
    // far the list is already scrolled. Content at y 0 with the child at -300 gives 300; an axis
    // that does not scroll keeps its value.
    Vec2 c = own.InverseTransformPoint(scroller.content->transform().position()).xy();
    Vec2 p = own.InverseTransformPoint(child.transform().position()).xy();
    Vec2 current = scroller.content->anchoredPosition();
    scroller.content->SetAnchoredPosition(
        {scroller.horizontal ? c.x - p.x : current.x, scroller.vertical ? c.y - p.y : current.y});
}

Vec2 ScrollViewExtensions::GetSnapToPositionToBringChildIntoView(ScrollRect& instance, RectTransform& child) {
    Canvas::ForceUpdateCanvases();
    RectTransform* view = instance.ViewRect();
    // The child's position is relative to its own parent, so the result fits a direct child of the
    // content. A view at y -50 and a child at -300 give 350.
    Vec2 v = view ? view->transform().localPosition().xy() : Vec2{};
    Vec2 k = child.transform().localPosition().xy();
    return {0 - (v.x + k.x), 0 - (v.y + k.y)};
}

}  // namespace lumeko
