/*
 * Button-sized actions that set a label or switch an object's active state, falling back to the
 * component's own object when no target is set.
 */
#include "platform/ui/UiBuiltins.h"

#include "platform/engine/GameObject.h"

namespace lumeko {

Text* TextSetter::Target() const { return target ? target.Get() : GetComponent<Text>(); }

void TextSetter::SetText(std::string text) {
    if (Text* t = Target()) t->text = std::move(text);
}

void TextSetter::SetNumber(int number) { SetText(prefix + std::to_string(number)); }

// The count rises before it is shown, so the first call displays 1, and it rises even when there
// is no Text to show it.
void TextSetter::Count() { SetNumber(++count_); }

GameObject* ActiveToggle::Target() const { return target ? target.Get() : &gameObject(); }

void ActiveToggle::Toggle() { ToggleObject(Target()); }

void ActiveToggle::Show() {
    if (GameObject* g = Target()) g->SetActive(true);
}

void ActiveToggle::Hide() {
    if (GameObject* g = Target()) g->SetActive(false);
}

void ActiveToggle::ToggleObject(GameObject* object) {
    if (object) object->SetActive(!object->activeSelf());
}

}  // namespace lumeko
