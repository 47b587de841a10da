// ButtonAddController: an item slot of a level. A tap on its marker (or on the item in it) before play
// opens the scene's palette with the items this slot allows; a choice buys the item from the level's coin
// budget (a swap pays only the difference, a removal refunds), puts a copy of it in the slot, turned like
// the slot and fitted to its marker, and hides the marker. A necessary slot must hold an item before play.
//
// The slot finds the level controller as the scene object "GameControl"; without one it changes nothing.
#pragma once

#include <optional>
#include <vector>

#include "level/GameControl.h"
#include "platform/engine/Component.h"
#include "platform/render/SpriteRenderer.h"

namespace lumeko {

class SelectElement;

class ButtonAddController : public Component {
public:
    Ref<SelectElement> _selectElement;      ///< replaced at the start by the controller's palette
    std::vector<Ref<GameObject>> elements;  ///< allowed item templates, in palette order
    bool isNecessary = false;

    bool isElementPlaced() const { return static_cast<bool>(element); }
    /// The item now in the slot, or nullptr.
    GameObject* placedElement() const { return element.Get(); }
    GameControl* controller() const { return gameControl.Get(); }
    /// The palette code of the item now in the slot (its position in `elements` + 1), 0 when empty.
    int placedCode() const { return element ? placedCode_ : 0; }

    void ShowSelectElement();
    /// Carries out a palette choice: -1 removes, 0 does nothing, n >= 1 places elements[n - 1]. Returns 1
    /// when done, -1 when the budget refused it (the palette stays open), 0 without a controller.
    int selectElement(int elementId);
    /// Fits a placed copy to the marker's size.
    void newScale(GameObject& child);
    /// The local scale that fits `child`, as it stands in a slot, to `marker`'s box: its height takes the
    /// marker's, and its width too unless it is a "rectangle" item, which keeps its proportions. Nothing
    /// when either has no picture or no area.
    static std::optional<Vec3> FittedScale(const GameObject& child, const SpriteRenderer& marker);

    /// Marks the slot as the one the palette is filling: its marker shows (over an item too) and glows,
    /// `glow` from 0 (as drawn) to 1 (brightest). Unmark puts the marker back as the slot's state has it.
    void MarkServed(float glow);
    void UnmarkServed();
    /// The marker's world box: the slot's extent, whether the marker is shown or hidden.
    Bounds markerBounds() const;
    /// Whether a tap on this object is a tap on the slot (the slot itself or a part of its item).
    bool IsMine(const GameObject* tapped) const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Instance_TapHappens(Object* sender, GameObject* tapped);
    void GameControl_GameIsStarted(Object* sender, EventArgs e);
    // The marker is the outline and, when the slot has one, its plus: shown, hidden and tinted together.
    void ShowMarker(bool shown);
    void TintMarker(Color c);

    Ref<GameControl> gameControl;
    Ref<SpriteRenderer> _image;
    Ref<SpriteRenderer> _plus;
    Ref<GameObject> element;
    int placedCode_ = 0;
};

}  // namespace lumeko
