// Layout groups place their active children, in sibling order, whenever the layout pass redoes the group
// (its element or one of its children changed, see UiLayout). A placed child gets anchors at the group's
// top-left, a size and an anchored position (its own values are overwritten), so code and content set the
// group's fields, not the children's. Children with a LayoutElement whose `ignoreLayout` is set are left
// alone. Code that changes the fields of a group, a fitter or a layout element at run time marks the
// element: UiLayout::SetDirty(gameObject()).
//
//   GridLayoutGroup      cells of `cellSize` with `spacing`, row after row from the top-left; the number of
//                        columns fits the width (Flexible) or is fixed (FixedColumnCount / FixedRowCount).
//   VerticalLayoutGroup  a column from the top; each child keeps its height (or its LayoutElement's
//   HorizontalLayoutGroup  preferredHeight) and, with childForceExpandWidth, spans the width; the
//                        horizontal one is the same across.
// `childAlignment` places the whole block in the group's rectangle when it is smaller.
// ContentSizeFitter sizes its own element to its layout group's preferred size (a scroll view's content
// that grows with its items).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace lumeko {

/// Inner margins in canvas units. Content writes [left, right, top, bottom] or one number for all four.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    /// Places the children inside `own` (the group's rectangle in its own space).
    virtual void Arrange(const Rect& /*own*/) {}
    /// The size the children need, padding included (0 on an axis the group does not decide).
    virtual Vec2 PreferredSize() const { return {}; }

protected:
    /// The children that take part, in order.
    std::vector<RectTransform*> Children() const;
    /// Puts a child's top-left corner at `topLeft` (relative to the group's top-left, y down) with `size`.
    static void Place(RectTransform& child, const Rect& own, Vec2 topLeft, Vec2 size);
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public LayoutGroup {
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void Arrange(const Rect& own) override;
    Vec2 PreferredSize() const override;
    /// Columns and rows for `count` children in a group `width` wide.
    void Grid(int count, float width, int& columns, int& rows) const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    void Arrange(const Rect& own) override;
    Vec2 PreferredSize() const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    Vec2 ChildSize(const RectTransform& child, const Rect& own) const;
    bool vertical_;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1;   // < 0: the element's own width
    float preferredHeight = -1;  // < 0: the element's own height
};

enum class FitMode { Unconstrained, PreferredSize };

class ContentSizeFitter : public Component {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

template <>
struct FieldTraits<RectOffset> {
    static constexpr const char* kind = "padding";
    static Json ToJson(const RectOffset& r) { return Json::array({r.left, r.right, r.top, r.bottom}); }
    static std::optional<std::string> FromJson(const Json& j, RectOffset& out, LoadContext&);
    static void Copy(const RectOffset& s, RectOffset& d, const CopyContext&) { d = s; }
};

}  // namespace lumeko

LUMEKO_ENUM_FIELD(lumeko::GridConstraint, "Flexible", "FixedColumnCount", "FixedRowCount");
LUMEKO_ENUM_FIELD(lumeko::FitMode, "Unconstrained", "PreferredSize");
