/*
 * Measures and places the children of grid, row and column groups. Arrange and PreferredSize both
 * start from Children and share their sizing helper (Grid for grids, ChildSize for rows and
 * columns), so a measured size and a placed block follow the same rules. Positions are worked out
 * from the group's top-left corner with y growing downwards, and Place alone turns them into
 * anchored positions, where y goes up. At the end, the padding field is read from JSON.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"

namespace lumeko {

namespace {
// The fractions of free space left of and above the block, from a TextAnchor.
Vec2 AlignmentFractions(TextAnchor a) {
    // Relies on TextAnchor listing its values row by row from the upper left. Index 5 gives column
    // 2 and row 1, so {1, 0.5}: all the free width goes left of the block and half the free height
    // above it.
    int i = static_cast<int>(a);
    const int column = i % 3, row = i / 3;  // the anchors form a 3 x 3 grid
    return {0.5f * static_cast<float>(column), 0.5f * static_cast<float>(row)};
}
}  // namespace

std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    for (const auto& child : gameObject().children()) {
        // Destroyed children still exist until the end of the frame; a list rebuilt in one frame must not
        // leave room for them.
        if (!child->activeSelf() || child->destroyRequested()) continue;
        auto* rt = child->GetComponent<RectTransform>();
        if (!rt) continue;
        if (auto* le = child->GetComponent<LayoutElement>(); le && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

// With both anchors on the parent's top-left corner the anchor span is zero, so sizeDelta is the
// whole size. The pivot is what gets positioned: top-left {10, 20}, size {100, 40} and pivot {0.5,
// 0.5} give {60, -40}. The setters mark the layout dirty only on a changed value, so placing a
// child where it already is marks nothing.
void LayoutGroup::Place(RectTransform& child, const Rect& /*own*/, Vec2 topLeft, Vec2 size) {
    child.SetAnchors({0, 1});
    child.SetSizeDelta(size);
    const Vec2 pivot = child.pivot();
    child.SetAnchoredPosition({topLeft.x + pivot.x * size.x, -(topLeft.y + (1 - pivot.y) * size.y)});
}

void GridLayoutGroup::Grid(int count, float width, int& columns, int& rows) const {
    if (count <= 0) {
        columns = rows = 0;
        return;
    }
    int n = std::max(1, constraintCount);
    if (constraint == GridConstraint::FixedColumnCount) {
        columns = n;
    } else if (constraint == GridConstraint::FixedRowCount) {
        // Rounds up, which makes the constraint an upper limit on rows: 7 children in at most 3
        // rows need 3 columns.
        columns = (count + n - 1) / n;
    } else {
        // n cells have only n - 1 gaps, so one spacing is added to the width before dividing by
        // the step. Width 320, cells of 100 and spacing 10 give 330 / 110 = 3 columns.
        float step = cellSize.x + spacing.x;
        // A little slack so that cells that fill the width exactly are not pushed to the next row by rounding.
        columns =
            step > 0 ? static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 1e-3f) / step)) : count;
        // A group narrower than one cell still gets one column, which also keeps the division for
        // the rows away from zero.
        columns = std::clamp(columns, 1, count);
    }
    columns = std::min(columns, count);
    rows = (count + columns - 1) / columns;
}

void GridLayoutGroup::Arrange(const Rect& own) {
    auto children = Children();
    int columns = 0, rows = 0;
    Grid(static_cast<int>(children.size()), own.width, columns, rows);
    // Must come before the loop and the block size, since Grid reports zero columns for an empty
    // group.
    if (children.empty()) return;
    Vec2 block{columns * cellSize.x + (columns - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y};
    Vec2 f = AlignmentFractions(childAlignment);
    // The free space is negative when the block is larger than the group; a centred block then
    // sticks out equally on both sides.
    float x0 = padding.left + (own.width - padding.horizontal() - block.x) * f.x;
    float y0 = padding.top + (own.height - padding.vertical() - block.y) * f.y;
    for (size_t i = 0; i < children.size(); ++i) {
        int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        Place(*children[i], own, {x0 + col * (cellSize.x + spacing.x), y0 + row * (cellSize.y + spacing.y)}, cellSize);
    }
}

Vec2 GridLayoutGroup::PreferredSize() const {
    auto children = Children();
    int columns = 0, rows = 0;
    // The width it would get is not known here: take the one it has.
    Grid(static_cast<int>(children.size()), UiNodeSize(gameObject()).x, columns, rows);
    if (columns == 0) return {padding.horizontal(), padding.vertical()};
    return {padding.horizontal() + columns * cellSize.x + (columns - 1) * spacing.x,
            padding.vertical() + rows * cellSize.y + (rows - 1) * spacing.y};
}

// Later rules win: the child's present size, then a LayoutElement's preferred size of 0 or more,
// then forced expansion. Expansion acts only across the group's direction, so a column never
// stretches heights.
Vec2 HorizontalOrVerticalLayoutGroup::ChildSize(const RectTransform& child, const Rect& own) const {
    Vec2 size = UiNodeSize(child.gameObject());
    if (auto* le = child.GetComponent<LayoutElement>()) {
        if (le->preferredWidth >= 0) size.x = le->preferredWidth;
        if (le->preferredHeight >= 0) size.y = le->preferredHeight;
    }
    if (vertical_ && childForceExpandWidth) size.x = own.width - padding.horizontal();
    if (!vertical_ && childForceExpandHeight) size.y = own.height - padding.vertical();
    return size;
}

// Takes two passes, because the alignment needs the total length before the first child can be
// placed. Heights 30 and 50 with spacing 10 make 90; centred in an inner height of 150, the
// children start 30 and 70 below the top padding.
void HorizontalOrVerticalLayoutGroup::Arrange(const Rect& own) {
    auto children = Children();
    if (children.empty()) return;
    std::vector<Vec2> sizes;
    float along = 0;
    for (RectTransform* c : children) {
        sizes.push_back(ChildSize(*c, own));
        along += vertical_ ? sizes.back().y : sizes.back().x;
    }
    along += spacing * static_cast<float>(children.size() - 1);
    Vec2 f = AlignmentFractions(childAlignment);
    Vec2 inner{own.width - padding.horizontal(), own.height - padding.vertical()};
    float pos = vertical_ ? padding.top + (inner.y - along) * f.y : padding.left + (inner.x - along) * f.x;
    for (size_t i = 0; i < children.size(); ++i) {
        Vec2 s = sizes[i];
        // Across the direction each child is aligned by its own size, so children of different
        // widths in a centred column share a centre line.
        Vec2 topLeft = vertical_ ? Vec2{padding.left + (inner.x - s.x) * f.x, pos}
                                 : Vec2{pos, padding.top + (inner.y - s.y) * f.y};
        Place(*children[i], own, topLeft, s);
        pos += (vertical_ ? s.y : s.x) + spacing;
    }
}

Vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    auto children = Children();
    Vec2 own = UiNodeSize(gameObject());
    Rect ownRect{0, 0, own.x, own.y};
    float along = 0, across = 0;
    for (RectTransform* c : children) {
        Vec2 s = ChildSize(*c, ownRect);
        along += vertical_ ? s.y : s.x;
        across = std::max(across, vertical_ ? s.x : s.y);
    }
    // The check matters because size() is unsigned: with no children, size() - 1 would wrap to a
    // huge number.
    if (!children.empty()) along += spacing * static_cast<float>(children.size() - 1);
    return vertical_ ? Vec2{padding.horizontal() + across, padding.vertical() + along}
                     : Vec2{padding.horizontal() + along, padding.vertical() + across};
}

std::optional<std::string> FieldTraits<RectOffset>::FromJson(const Json& j, RectOffset& out, LoadContext&) {
    if (j.is_number()) {
        float v = j.get<float>();
        out = {v, v, v, v};
        return std::nullopt;
    }
    if (!j.is_array() || j.size() != 4) return "expected [left, right, top, bottom] or one number";
    // Every entry is checked before anything is assigned, so a rejected value leaves `out` as it
    // was.
    for (const auto& e : j)
        if (!e.is_number()) return "expected [left, right, top, bottom] or one number";
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
    return std::nullopt;
}

}  // namespace lumeko
