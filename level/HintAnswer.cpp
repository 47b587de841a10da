/*
 * Shows revealed hint answers as slightly faded copies of items standing in their slots, with
 * their names beside them. LateUpdate drives it: a hidden child of spots reveals the slot of the
 * same index, whose ghost is then built once and afterwards only switched on and off. The order
 * within that pass matters, because names are placed from the ghosts' screen bounds, the card
 * avoids both, and an open alert is centred on the card. Names placed earlier in the pass are kept
 * in placedNames_ so that later ones can avoid them. OnDisable removes the ghosts, and a later
 * pass builds them again.
 */
#include "level/HintAnswer.h"

#include <algorithm>

#include "level/ButtonAddController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Graphic.h"

namespace lumeko {

namespace {

constexpr float kGhostAlpha = 0.9f;
constexpr int kGhostOrderAbove = 10;  // over the slot's marker and whatever the slot overlaps
constexpr float kLabelGap = 6;        // canvas units between an answer's picture and its name

// Copies the pictures of a template's hierarchy, nothing else: a hint is never a live item that a ball
// could touch, nor one that could go off.
void CopyPictures(const GameObject& from, GameObject& to) {
    if (const auto* picture = from.GetComponent<SpriteRenderer>()) {
        auto& copy = to.AddComponent<SpriteRenderer>();
        copy.sprite = picture->sprite;
        copy.flipX = picture->flipX;
        copy.flipY = picture->flipY;
        Color c = picture->color();
        // Scales the picture's own alpha, so a half-transparent part stays fainter than an opaque
        // one: 0.5 becomes 0.45.
        c.a *= kGhostAlpha;
        copy.SetColor(c);
        copy.sortingLayerName = picture->sortingLayerName;
        // A fixed offset keeps the parts in their own order: 0 and 2 become 10 and 12.
        copy.sortingOrder = picture->sortingOrder + kGhostOrderAbove;
    }
    // Local transforms are enough for the parts, since each hangs under the copy of its parent;
    // the root's transform is left to the caller. An inactive child is left out with everything
    // below it.
    for (const auto& child : from.children()) {
        if (!child->activeSelf()) continue;
        GameObject& part = GameObject::Create(child->name(), &to);
        part.transform().SetLocalPosition(child->transform().localPosition());
        part.transform().SetLocalRotation(child->transform().localRotation());
        part.transform().SetLocalScale(child->transform().localScale());
        CopyPictures(*child, part);
    }
}

// Joins the screen positions of the sprites' bounds into one box. Without a main camera or any
// sprite it returns false and leaves out untouched.
bool OnScreen(const GameObject& object, Bounds& out) {
    const Camera* camera = Camera::main();
    if (!camera) return false;
    bool any = false;
    for (const SpriteRenderer* r : object.GetComponentsInChildren<SpriteRenderer>()) {
        const Bounds w = r->bounds();
        for (Vec2 corner : {w.min, w.max}) {
            const Vec3 s = camera->WorldToScreenPoint({corner.x, corner.y, 0});
            // The first corner starts the box, so whatever out held before does not stretch it.
            if (!any) out = Bounds::Around({s.x, s.y});
            out.Encapsulate({s.x, s.y});
            any = true;
        }
    }
    return any;
}

// Screen pixels a canvas unit below `rect`'s parent, and the parent's screen rectangle.
bool ParentFrame(const RectTransform& rect, Bounds& area, float& scale) {
    const GameObject* parent = rect.gameObject().parent();
    const auto* parentRect = parent ? parent->GetComponent<RectTransform>() : nullptr;
    if (!parentRect || parentRect->rect().width <= 0) return false;
    area = parentRect->ScreenBounds();
    // A parent 800 units wide that covers 1600 pixels gives a scale of 2.
    scale = area.size().x / parentRect->rect().width;
    return scale > 0;
}

}  // namespace

GameObject* HintAnswer::NameTag(size_t i) const {
    if (i >= texts.size() || !texts[i]) return nullptr;
    // A name on a tag of its own (a child of this object) moves with its tag.
    GameObject& text = texts[i]->gameObject();
    GameObject* parent = text.parent();
    // A text directly under this object is its own tag; taking its parent would switch the whole
    // panel off.
    return parent && parent->parent() == &gameObject() ? parent : &text;
}

std::string HintAnswer::Line(const std::string& slotPath, const std::string& item) {
    (void)slotPath;  // the picture shows the slot; the name says what goes in it
    return item;
}

void HintAnswer::Awake() {
    for (size_t i = 0; i < texts.size(); ++i) {
        if (!texts[i]) continue;
        // A non-empty label wins over the item's name; lists shorter than texts are allowed and
        // leave the text blank.
        const std::string item = i < labels.size() && !labels[i].empty() ? labels[i] : i < items.size() ? items[i] : "";
        texts[i]->text = i < slots.size() && !item.empty() ? Line(slots[i], item) : "";
        NameTag(i)->SetActive(false);
    }
    if (!spots && gameObject().parent()) spots.Reset(gameObject().parent()->FindChild("Spots"));
}

bool HintAnswer::Revealed(size_t i) const {
    // Without spots, or without a child for this index, the answer counts as not revealed.
    if (!spots || i >= slots.size() || static_cast<int>(i) >= spots->childCount()) return false;
    return !spots->GetChild(static_cast<int>(i)).activeSelf();
}

bool HintAnswer::AnswerOnScreen(size_t i, Bounds& out) const {
    // The ghost hangs under its slot, so a slot that is inactive hides the answer and, through
    // LateUpdate, its name.
    if (i >= ghosts_.size() || !ghosts_[i] || !ghosts_[i]->activeInHierarchy()) return false;
    return OnScreen(*ghosts_[i], out);
}

// Returns null when the slot, its controller, the item's name or the template is not found;
// LateUpdate then tries again on its next pass.
GameObject* HintAnswer::BuildGhost(size_t i) {
    Engine* engine = Engine::TryCurrent();
    GameObject* slotObject = engine ? engine->FindPath(slots[i]) : nullptr;
    auto* slot = slotObject ? slotObject->GetComponent<ButtonAddController>() : nullptr;
    if (!slot || i >= items.size()) return nullptr;
    std::string error;
    const GameObject* item = engine->LoadTemplate("Prefabs/Items/" + items[i], error);
    if (!item) return nullptr;
    // Placed as the slot places a copy of the item, so the hint shows it where and how it will stand.
    GameObject& ghost = GameObject::Create("Hint " + items[i]);
    CopyPictures(*item, ghost);
    Transform& t = ghost.transform();
    const Transform& from = item->transform();
    t.SetPosition(from.position());
    t.SetRotation(from.rotation());
    t.SetLocalScale(from.localScale());
    ghost.SetParent(slotObject, true);
    // Set after parenting and combined with the slot's turn: a slot at 90 degrees and an item at
    // 30 about the same axis give 120.
    t.SetRotation(slotObject->transform().rotation() * from.rotation());
    // Only names that begin with "Spring" match. These keep the template's position as an offset
    // from the slot and their own scale; others sit on the slot's position and go through its
    // newScale.
    if (items[i].rfind("Spring", 0) == 0) {
        t.SetLocalPosition(from.position());
        t.SetLocalScale(from.localScale());
    } else {
        t.SetPosition(slotObject->transform().position());
        slot->newScale(ghost);
    }
    return &ghost;
}

void HintAnswer::LateUpdate() {
    if (ghosts_.size() < slots.size()) ghosts_.resize(slots.size());
    // Last pass's rectangles would otherwise push the names away from their own places.
    placedNames_.clear();
    for (size_t i = 0; i < slots.size(); ++i) {
        const bool shown = Revealed(i);
        if (shown && !ghosts_[i]) ghosts_[i].Reset(BuildGhost(i));
        // Must come before AnswerOnScreen, which rejects an inactive ghost.
        if (ghosts_[i]) ghosts_[i]->SetActive(shown);
        Bounds answer;
        const bool seen = shown && AnswerOnScreen(i, answer);
        if (GameObject* tag = NameTag(i)) {
            tag->SetActive(seen);
            if (seen) PlaceLabel(*tag, answer);
        }
    }
    PlaceCard();
    SettleAlert();
}

void HintAnswer::PlaceLabel(GameObject& tag, const Bounds& answer) {
    auto* rect = tag.GetComponent<RectTransform>();
    Bounds area;
    float scale = 0;
    if (!rect || !ParentFrame(*rect, area, scale)) return;
    // With the anchors in the parent's lower left corner, the anchored position is simply the
    // offset from area.min.
    rect->SetAnchors({0, 0});
    rect->SetPivot({0.5f, 0.5f});
    const Vec2 half = rect->sizeDelta() * (scale * 0.5f);
    const float gap = kLabelGap * scale;
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp
    // requires. A name wider than its parent starts at the left edge.
    const float x =
        std::clamp(answer.center().x, area.min.x + half.x, std::max(area.min.x + half.x, area.max.x - half.x));
    // Under the picture, else over it, else further out on either side: never on another answer's name.
    const float below = answer.min.y - gap - half.y, above = answer.max.y + gap + half.y;
    const float step = 2 * half.y + gap;
    float y = below;
    // With a picture from 100 to 140, half height 10 and gap 6, the centres tried are 84, 156, 58,
    // 182, 32 and 208. If none is free and inside the parent, the first is used.
    for (float candidate : {below, above, below - step, above + step, below - 2 * step, above + 2 * step}) {
        const Bounds at{{x - half.x, candidate - half.y}, {x + half.x, candidate + half.y}};
        if (at.min.y < area.min.y || at.max.y > area.max.y) continue;
        bool clear = true;
        for (const Bounds& other : placedNames_) clear = clear && !other.Intersects(at);
        if (clear) {
            y = candidate;
            break;
        }
    }
    placedNames_.push_back({{x - half.x, y - half.y}, {x + half.x, y + half.y}});
    rect->SetAnchoredPosition({(x - area.min.x) / scale, (y - area.min.y) / scale});
}

void HintAnswer::PlaceCard() {
    if (!card) return;
    Bounds area;
    float scale = 0;
    if (!ParentFrame(*card, area, scale)) return;
    std::vector<Bounds> shown;
    for (size_t i = 0; i < slots.size(); ++i) {
        Bounds b;
        if (AnswerOnScreen(i, b)) shown.push_back(b);
        if (GameObject* tag = NameTag(i); tag && tag->activeInHierarchy())
            if (auto* r = tag->GetComponent<RectTransform>()) shown.push_back(r->ScreenBounds());
    }
    const Vec2 size = card->sizeDelta() * scale;
    const float margin = 24 * scale;
    // Counts the answers and names the card would overlap at that edge. Its margin of 24 units
    // must match the position set below, or the test measures another place.
    auto covered = [&](bool top) {
        const float y0 = top ? area.max.y - margin - size.y : area.min.y + margin;
        const Bounds at{{area.center().x - size.x * 0.5f, y0}, {area.center().x + size.x * 0.5f, y0 + size.y}};
        int n = 0;
        for (const Bounds& b : shown) n += at.Intersects(b);
        return n;
    };
    // A tie goes to the bottom.
    const bool top = covered(true) < covered(false);
    card->SetAnchors({0.5f, top ? 1.f : 0.f});
    card->SetPivot({0.5f, top ? 1.f : 0.f});
    card->SetAnchoredPosition({0, top ? -24.f : 24.f});
}

void HintAnswer::SettleAlert() {
    GameObject* canvas = GameObject::Find("Canvas");
    if (!canvas || !card) return;
    const Bounds cardOnScreen = card->ScreenBounds();
    for (const auto& child : canvas->children()) {
        if (child->name() != "Alert" || !child->activeInHierarchy()) continue;
        // The alert keeps its words but sits on the card, over a faint backdrop, and leaves the answer seen.
        if (auto* dim = child->GetComponent<Image>()) {
            Color c = dim->color();
            // Taking the minimum, not a product, keeps repeated passes from fading the backdrop
            // further.
            c.a = std::min(c.a, 0.2f);
            dim->SetColor(c);
        }
        GameObject* window = child->FindChild("Window");
        auto* rect = window ? window->GetComponent<RectTransform>() : nullptr;
        const auto* root = child->GetComponent<RectTransform>();
        if (!rect || !root || root->rect().width <= 0) continue;
        const Bounds whole = root->ScreenBounds();
        const float scale = whole.size().x / root->rect().width;
        // The offset runs from the root's middle, in its own units: 100 pixels at scale 2 are 50.
        // It centres a window anchored and pivoted at its middle.
        rect->SetAnchoredPosition((cardOnScreen.center() - whole.center()) / scale);
    }
}

void HintAnswer::OnDisable() {
    // The answers belong to the open panel; closed, the level shows only what the player placed.
    for (auto& ghost : ghosts_)
        if (ghost) GameObject::Destroy(ghost.Get());
    // Ghosts hang under the slots, so closing the panel alone would leave them visible; the
    // emptied list makes the next pass start anew.
    ghosts_.clear();
    for (size_t i = 0; i < texts.size(); ++i)
        if (GameObject* tag = NameTag(i)) tag->SetActive(false);
}

}  // namespace lumeko
