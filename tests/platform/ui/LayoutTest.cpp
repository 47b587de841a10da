// Layout arithmetic: anchors, pivots and sizes; layout groups; fitting; scroll clamping; moves in code.
#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "tests/platform/render/ScreenFixture.h"

namespace lumeko::test {
namespace {

class LayoutTest : public ScreenFixture {
protected:
    // A canvas with one 400 x 300 panel at the screen's centre (screen 540 x 960).
    RectTransform& Panel() {
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& panel = GameObject::Create("Panel", &canvas);
        auto& rt = panel.AddComponent<RectTransform>();
        rt.SetSizeDelta({400, 300});
        return rt;
    }
    RectTransform& Child(RectTransform& parent, const std::string& name = "Child") {
        GameObject& g = GameObject::Create(name, &parent.gameObject());
        return g.AddComponent<RectTransform>();
    }
};

TEST_F(LayoutTest, AnchorsPivotSizeAndPositionPlaceTheRectangle) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Vec2 wantSize, wantBottomLeft;  // screen pixels from the bottom-left
    };
    // The panel spans x 70..470, y 330..630.
    const Case cases[] = {
        {"centred fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {100, 50}, {220, 455}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {380, 260}, {80, 350}},
        {"top edge, pivot at the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 80}, {0, -10}, {400, 80}, {70, 540}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {60, 60}, {10, 20}, {60, 60}, {80, 350}},
        {"pivot moves the box, not the point", {1, 1}, {1, 1}, {1, 1}, {60, 40}, {0, 0}, {60, 40}, {410, 590}},
        {"half width from the left", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {200, 300}, {70, 330}},
    };
    RectTransform& panel = Panel();
    RectTransform& child = Child(panel);
    for (const Case& c : cases) {
        child.SetAnchorMin(c.anchorMin);
        child.SetAnchorMax(c.anchorMax);
        child.SetPivot(c.pivot);
        child.SetSizeDelta(c.sizeDelta);
        child.SetAnchoredPosition(c.anchoredPosition);
        Canvas::ForceUpdateCanvases();
        Bounds b = child.ScreenBounds();
        EXPECT_EQ(b.size(), c.wantSize) << c.what;
        EXPECT_EQ(b.min, c.wantBottomLeft) << c.what;
    }
}

TEST_F(LayoutTest, SetSizeWithCurrentAnchorsKeepsAnchors) {
    RectTransform& child = Child(Panel());
    child.SetAnchorMin({0.25f, 0});
    child.SetAnchorMax({0.75f, 1});
    child.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);  // panel 400 wide: span 200
    child.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 100);    // panel 300 high: span 300
    EXPECT_EQ(child.sizeDelta(), (Vec2{100, -200}));
    EXPECT_EQ(child.rect().size(), (Vec2{300, 100}));
    EXPECT_EQ(child.anchorMin(), (Vec2{0.25f, 0}));
}

TEST_F(LayoutTest, CanvasWithReferenceWidthScalesEverything) {
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>().referenceWidth = 1080;  // a 540-pixel screen: half a pixel a unit
    auto& rt = GameObject::Create("Full", &canvas).AddComponent<RectTransform>();
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({1, 1});
    rt.SetSizeDelta({0, 0});
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(rt.rect().size(), (Vec2{1080, 1920}));
    EXPECT_EQ(rt.ScreenBounds().size(), (Vec2{540, 960}));
}

TEST_F(LayoutTest, MovingTheTransformMovesTheElement) {
    RectTransform& child = Child(Panel());
    child.SetSizeDelta({10, 10});
    Canvas::ForceUpdateCanvases();
    Vec3 p = child.transform().localPosition();
    child.transform().SetLocalPosition({p.x + 25, p.y - 5, 0});  // as code or an animation would
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(child.anchoredPosition(), (Vec2{25, -5}));
    EXPECT_EQ(child.ScreenBounds().min, (Vec2{290, 470}));
}

TEST_F(LayoutTest, GridPlacesCellsRowByRowAndFitsItsContent) {
    RectTransform& panel = Panel();
    RectTransform& content = Child(panel, "Content");
    content.SetAnchorMin({0, 1});
    content.SetAnchorMax({1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 0});
    auto& grid = content.gameObject().AddComponent<GridLayoutGroup>();
    grid.cellSize = {90, 50};
    grid.spacing = {10, 5};
    grid.padding = {5, 5, 10, 10};
    content.gameObject().AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    for (int i = 0; i < 6; ++i) Child(content, "Cell " + std::to_string(i));
    GameObject::Create("NotLaidOut", &content.gameObject()).SetActive(false);
    Canvas::ForceUpdateCanvases();

    // 400 wide: (400 - 10 + 10) / 100 = 4 columns; two rows.
    EXPECT_EQ(content.rect().height, 10 + 50 + 5 + 50 + 10);
    const Vec2 topLeft{70, 630};
    const int cols[] = {0, 1, 2, 3, 0, 1}, rows[] = {0, 0, 0, 0, 1, 1};
    for (int i = 0; i < 6; ++i) {
        auto* cell = content.gameObject().GetChild(i).GetComponent<RectTransform>();
        Bounds b = cell->ScreenBounds();
        EXPECT_EQ(b.size(), (Vec2{90, 50})) << i;
        EXPECT_EQ(b.min.x, topLeft.x + 5 + cols[i] * 100.f) << i;
        EXPECT_EQ(b.max.y, topLeft.y - 10 - rows[i] * 55.f) << i;
    }

    int columns = 0, rowCount = 0;
    grid.padding = {};
    grid.Grid(4, 4 * 90 + 3 * 10, columns, rowCount);  // exactly four cells wide
    EXPECT_EQ(columns, 4);
    grid.Grid(4, 4 * 90 + 3 * 10 - 1, columns, rowCount);
    EXPECT_EQ(columns, 3);
    EXPECT_EQ(rowCount, 2);
    grid.constraint = GridConstraint::FixedColumnCount;
    grid.constraintCount = 5;
    grid.Grid(12, 10, columns, rowCount);
    EXPECT_EQ(columns, 5);
    EXPECT_EQ(rowCount, 3);
}

TEST_F(LayoutTest, VerticalGroupStacksChildrenWithTheirHeights) {
    RectTransform& panel = Panel();
    auto& column = panel.gameObject().AddComponent<VerticalLayoutGroup>();
    column.spacing = 20;
    column.padding = {10, 10, 10, 0};
    const float heights[] = {40, 60, 30};
    for (float h : heights) Child(panel).SetSizeDelta({123, h});
    Canvas::ForceUpdateCanvases();
    float top = 630 - 10;
    for (int i = 0; i < 3; ++i) {
        Bounds b = panel.gameObject().GetChild(i).GetComponent<RectTransform>()->ScreenBounds();
        EXPECT_EQ(b.max.y, top) << i;
        EXPECT_EQ(b.size(), (Vec2{380, heights[i]})) << i;  // forced to the width inside the padding
        EXPECT_EQ(b.min.x, 80) << i;
        top -= heights[i] + 20;
    }
    EXPECT_EQ(column.PreferredSize().y, 10 + 40 + 20 + 60 + 20 + 30);
}

TEST_F(LayoutTest, ScrollContentIsClampedToCoverTheViewport) {
    RectTransform& view = Panel();  // 300 high
    RectTransform& content = Child(view, "Content");
    content.SetAnchorMin({0, 1});
    content.SetAnchorMax({1, 1});
    content.SetPivot({0.5f, 1});
    auto& scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll.content.Reset(&content);
    struct Case {
        float contentHeight, offset, clamped;
    };
    const Case cases[] = {
        {1000, 0, 0},   {1000, 350, 350}, {1000, 700, 700}, {1000, 701, 700}, {1000, 5000, 700},
        {1000, -40, 0}, {200, 50, 0},     {200, -50, 0},    {300, 10, 0},
    };
    for (const Case& c : cases) {
        content.SetSizeDelta({0, c.contentHeight});
        content.SetAnchoredPosition({0, c.offset});
        Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(content.anchoredPosition().y, c.clamped, 1e-3) << c.contentHeight << " at " << c.offset;
    }
    // A horizontal offset is clamped too: the content is as wide as the view.
    content.SetAnchoredPosition({30, 0});
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(content.anchoredPosition().x, 0, 1e-3);
}

}  // namespace
}  // namespace lumeko::test
