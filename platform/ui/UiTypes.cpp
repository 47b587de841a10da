/*
 * Enters the UI's component types in the global type registry, each with the names of its fields,
 * properties and methods, and connects the layout pass to the engine's Transform watch. A Property
 * goes through a getter and a setter, while a Field is the bare member. The difference matters for
 * layout: a setter can mark its element, but a write to a bare member marks nothing by itself.
 * Bases are entered before the types that name them with Base.
 */
#include "platform/ui/UiTypes.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuiltins.h"
#include "platform/ui/UiSystem.h"

namespace lumeko {

void RegisterUiTypes() {
    RegisterRenderTypes();
    auto& r = TypeRegistry::Global();
    // Without this hook the layout pass would not hear of moved Transforms, new children or
    // objects switched on, and Refresh would walk past them as unchanged.
    Transform::SetWatchHook(&UiLayout::Watched);
    // These values decide the rectangle, so they are registered through the setters, which mark
    // the element. Bound as bare members they would change without a new layout.
    r.Add<RectTransform>("RectTransform")
        .Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
        .Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
        .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta)
        .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);
    // Bare members are enough here: sortingOrder is read each time the canvases are sorted, and
    // RefreshCanvas compares scaleFactor() with the scale it last used, so a new scale is noticed
    // without a mark.
    r.Add<Canvas>("Canvas")
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("referenceWidth", &Canvas::referenceWidth)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("screenMatchMode", &Canvas::screenMatchMode)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    // UiSystem reads alpha at each draw and blocksRaycasts at each hit collection, so changes to
    // them need no layout.
    r.Add<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    // Has no fields to register: the clip comes from the object's own rectangle, and enabling the
    // component is the switch.
    r.Add<RectMask2D>("RectMask2D");
    r.Add<Graphic>("Graphic")
        .Property("color", &Graphic::color, &Graphic::SetColor)
        .Field("raycastTarget", &Graphic::raycastTarget);
    r.Add<Image>("Image")
        .Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::imageType)
        .Field("preserveAspect", &Image::preserveAspect);
    r.Add<Text>("Text")
        .Base<Graphic>()
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("fontStyle", &Text::fontStyle)
        .Field("alignment", &Text::alignment)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("lineSpacing", &Text::lineSpacing);
    r.Add<Selectable>("Selectable")
        .Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor);
    r.Add<Button>("Button").Base<Selectable>().Field("onClick", &Button::onClick).Method("Press", &Button::Press);
    // Changing these at run time does not start a new layout. Code that does so has to call
    // UiLayout::SetDirty on the object; the same goes for the grid, line, element and fitter
    // fields below.
    r.Add<LayoutGroup>("LayoutGroup")
        .Field("padding", &LayoutGroup::padding)
        .Field("childAlignment", &LayoutGroup::childAlignment);
    r.Add<GridLayoutGroup>("GridLayoutGroup")
        .Base<LayoutGroup>()
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
    // The two line groups share their fields, so one generic lambda registers them for both. It
    // takes auto because each Add call is made for a different component type.
    auto line = [](auto builder) {
        using G = HorizontalOrVerticalLayoutGroup;
        // The template keyword is required because the builder's type depends on the lambda's
        // parameter; without it the < would be read as a comparison.
        builder.template Base<LayoutGroup>()
            .Field("spacing", &G::spacing)
            .Field("childForceExpandWidth", &G::childForceExpandWidth)
            .Field("childForceExpandHeight", &G::childForceExpandHeight);
    };
    line(r.Add<VerticalLayoutGroup>("VerticalLayoutGroup"));
    line(r.Add<HorizontalLayoutGroup>("HorizontalLayoutGroup"));
    // With ignoreLayout set, DrivenByParent reports false, so a Transform moved by code is taken
    // over into the element's anchoredPosition.
    r.Add<LayoutElement>("LayoutElement")
        .Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight);
    r.Add<ContentSizeFitter>("ContentSizeFitter")
        .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
    // While content is null, the layout pass skips the Clamp step for this scroll view.
    r.Add<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Method("StopMovement", &ScrollRect::StopMovement);
    r.Add<TextSetter>("TextSetter")
        .Field("target", &TextSetter::target)
        .Field("prefix", &TextSetter::prefix)
        .Method("SetText", &TextSetter::SetText)
        .Method("SetNumber", &TextSetter::SetNumber)
        .Method("Count", &TextSetter::Count);
    r.Add<ActiveToggle>("ActiveToggle")
        .Field("target", &ActiveToggle::target)
        .Method("Toggle", &ActiveToggle::Toggle)
        .Method("Show", &ActiveToggle::Show)
        .Method("Hide", &ActiveToggle::Hide)
        .Method("ToggleObject", &ActiveToggle::ToggleObject);
}

}  // namespace lumeko
