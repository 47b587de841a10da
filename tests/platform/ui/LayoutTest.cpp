// Layout arithmetic: anchors, pivots and sizes; layout groups; fitting; scroll clamping; moves in code; a pass
// that redoes only what changed gives what a pass over everything gives, in the frame of the change.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <utility>

#include "platform/engine/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "tests/platform/render/ScreenFixture.h"
#include "tests/support/LayoutSnapshot.h"

namespace lumeko::test {
namespace {

class LayoutTest : public ScreenFixture {
protected:
    // A canvas with one 400 x 300 panel at the screen's centre (screen 540 x 960).
    RectTransform& Panel() {
        // The panel keeps the default anchors and pivot, so it is centred on 270, 480 and spans x
        // 70..470 and y 330..630 from the bottom. The positions expected in the tests below are
        // counted from these edges.
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& panel = GameObject::Create("Panel", &canvas);
        auto& rt = panel.AddComponent<RectTransform>();
        rt.SetSizeDelta({400, 300});
        return rt;
    }
    RectTransform& Child(RectTransform& parent, const std::string& name = "Child") {
        // Children are appended in the order of the calls, which the tests of layout groups rely
        // on when they fetch them by index.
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
        // One child serves all the cases, so each case sets all five values and nothing is carried
        // over from the one before.
        child.SetAnchorMin(c.anchorMin);
        child.SetAnchorMax(c.anchorMax);
        child.SetPivot(c.pivot);
        child.SetSizeDelta(c.sizeDelta);
        child.SetAnchoredPosition(c.anchoredPosition);
        Canvas::ForceUpdateCanvases();
        // For the top edge case the pivot point is at y 330 + 300 - 10 = 620 and the box hangs 80
        // below it, so its bottom is at 540. Its width is the full anchor span of 400 plus a
        // sizeDelta of 0.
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
    // sizeDelta is what the wanted size adds to the anchor span: 300 - 200 = 100 across and 100 -
    // 300 = -200 down. A negative value is therefore normal for an element smaller than its span.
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
    // rect() is in canvas units and ScreenBounds() in pixels. The scale is 540 / 1080 = 0.5, so
    // the height of 960 pixels is 960 / 0.5 = 1920 units.
    EXPECT_EQ(rt.rect().size(), (Vec2{1080, 1920}));
    EXPECT_EQ(rt.ScreenBounds().size(), (Vec2{540, 960}));
}

TEST_F(LayoutTest, MovingTheTransformMovesTheElement) {
    RectTransform& child = Child(Panel());
    child.SetSizeDelta({10, 10});
    Canvas::ForceUpdateCanvases();
    // The position is read after a pass, because the move has to start from where the layout put
    // the element.
    Vec3 p = child.transform().localPosition();
    child.transform().SetLocalPosition({p.x + 25, p.y - 5, 0});  // as code or an animation would
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(child.anchoredPosition(), (Vec2{25, -5}));
    // The centre moves from 270, 480 to 295, 475, and half of the 10 x 10 size is taken off to
    // reach the corner. The pass has turned the Transform's move into an anchored position instead
    // of undoing it.
    EXPECT_EQ(child.ScreenBounds().min, (Vec2{290, 470}));
}

TEST_F(LayoutTest, GridPlacesCellsRowByRowAndFitsItsContent) {
    RectTransform& panel = Panel();
    RectTransform& content = Child(panel, "Content");
    content.SetAnchorMin({0, 1});
    content.SetAnchorMax({1, 1});
    // With the pivot on the top edge, the height that the fitter sets grows downwards and the
    // first row stays at the top of the panel.
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 0});
    auto& grid = content.gameObject().AddComponent<GridLayoutGroup>();
    grid.cellSize = {90, 50};
    grid.spacing = {10, 5};
    grid.padding = {5, 5, 10, 10};
    content.gameObject().AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    for (int i = 0; i < 6; ++i) Child(content, "Cell " + std::to_string(i));
    // Made after the six cells, so indexes 0 to 5 below still mean the cells. Being inactive, it
    // should get no place in the grid.
    GameObject::Create("NotLaidOut", &content.gameObject()).SetActive(false);
    Canvas::ForceUpdateCanvases();

    // 400 wide: (400 - 10 + 10) / 100 = 4 columns; two rows.
    EXPECT_EQ(content.rect().height, 10 + 50 + 5 + 50 + 10);
    const Vec2 topLeft{70, 630};
    // The expected column and row of each cell. Cell 5 is in column 1 of row 1, so its left edge
    // is at 70 + 5 + 100 = 175 and its top at 630 - 10 - 55 = 565, where 100 and 55 are the cell
    // size plus the spacing.
    const int cols[] = {0, 1, 2, 3, 0, 1}, rows[] = {0, 0, 0, 0, 1, 1};
    for (int i = 0; i < 6; ++i) {
        auto* cell = content.gameObject().GetChild(i).GetComponent<RectTransform>();
        Bounds b = cell->ScreenBounds();
        EXPECT_EQ(b.size(), (Vec2{90, 50})) << i;
        EXPECT_EQ(b.min.x, topLeft.x + 5 + cols[i] * 100.f) << i;
        EXPECT_EQ(b.max.y, topLeft.y - 10 - rows[i] * 55.f) << i;
    }

    int columns = 0, rowCount = 0;
    // Without padding the width passed to Grid is exactly the room for cells, which makes the
    // boundary easy to place: (390 + 10) / 100 gives 4 columns, while one pixel less gives 3.99
    // and so 3.
    grid.padding = {};
    grid.Grid(4, 4 * 90 + 3 * 10, columns, rowCount);  // exactly four cells wide
    EXPECT_EQ(columns, 4);
    grid.Grid(4, 4 * 90 + 3 * 10 - 1, columns, rowCount);
    EXPECT_EQ(columns, 3);
    // Four cells in three columns need a second row: the row count is rounded up.
    EXPECT_EQ(rowCount, 2);
    grid.constraint = GridConstraint::FixedColumnCount;
    grid.constraintCount = 5;
    // With a fixed column count the width plays no part: 10 is narrower than a single cell, yet
    // there are 5 columns, and 12 cells fill 3 rows with the last one partly empty.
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
    // The width of 123 is there to be overridden: the group gives each child 400 - 10 - 10 = 380
    // and leaves its height alone.
    for (float h : heights) Child(panel).SetSizeDelta({123, h});
    Canvas::ForceUpdateCanvases();
    float top = 630 - 10;
    for (int i = 0; i < 3; ++i) {
        Bounds b = panel.gameObject().GetChild(i).GetComponent<RectTransform>()->ScreenBounds();
        EXPECT_EQ(b.max.y, top) << i;
        EXPECT_EQ(b.size(), (Vec2{380, heights[i]})) << i;  // forced to the width inside the padding
        EXPECT_EQ(b.min.x, 80) << i;
        // Each top lies below the previous child and one gap: 620, then 620 - 40 - 20 = 560, then
        // 560 - 60 - 20 = 480.
        top -= heights[i] + 20;
    }
    // The preferred height adds up to 170: the top padding, three heights and two gaps, with a
    // bottom padding of 0. It does not depend on the panel's own height of 300.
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
    // The offset may run from 0 to the content height minus 300, and never below 0. For 1000 the
    // limit is 700, so 700 stays and 701 is pulled back; content of 200 or 300 fits in the view
    // and has no room to scroll.
    const Case cases[] = {
        {1000, 0, 0},   {1000, 350, 350}, {1000, 700, 700}, {1000, 701, 700}, {1000, 5000, 700},
        {1000, -40, 0}, {200, 50, 0},     {200, -50, 0},    {300, 10, 0},
    };
    for (const Case& c : cases) {
        content.SetSizeDelta({0, c.contentHeight});
        // The offset is set after the height and may be out of range; it is read back only after
        // the pass has clamped it against the new height.
        content.SetAnchoredPosition({0, c.offset});
        Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(content.anchoredPosition().y, c.clamped, 1e-3) << c.contentHeight << " at " << c.offset;
    }
    // A horizontal offset is clamped too: the content is as wide as the view.
    content.SetAnchoredPosition({30, 0});
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(content.anchoredPosition().x, 0, 1e-3);
}

// Runs a change from its Update once, as game code does in the middle of a frame.
class LayoutChanger : public Component {
public:
    // Empty means that nothing is waiting. Assigning a function is all it takes to schedule it.
    std::function<void()> change;

protected:
    void Update() override {
        // The exchange empties the member before the function runs, so the change cannot run again
        // in a later frame, and a function that assigns a new change does not have it wiped out.
        if (change) std::exchange(change, nullptr)();
    }
    // Tied to the same member as Update, so the component stops resting as soon as a change is
    // assigned and rests again once it has been taken.
    bool Resting() const override { return !change; }
};

using lumeko::testing::Collect;
using lumeko::testing::Placed;

class LayoutChangesTest : public LayoutTest {
public:
    void SetUp() override {
        // The registry is shared by the whole process while SetUp runs before each test, so the
        // type is added only if it is not there yet.
        if (!TypeRegistry::Global().Find("LayoutChanger")) TypeRegistry::Global().Add<LayoutChanger>("LayoutChanger");
    }

    // Canvas
    //   Panel 400 x 300, centred: Box 100 x 50 at its centre, Fill stretched 10 in from each side, each
    //   with a 10 x 10 Dot in its top-right corner
    //   Column 200 x 400 with a vertical group: A 40, B 60 and C 30 high, 10 apart
    //   Plain (no rectangle: it fills the canvas): Badge 50 x 50 in its top-right corner
    // laid out by two frames.
    void Build() {
        // Build is called once per case in the same engine. Destroyed objects are freed at the end
        // of the frame, so a frame has to run before a new world is made under the same paths.
        for (const auto& root : engine->roots()) GameObject::Destroy(*root);
        Frames(1);
        panel = &Panel();
        box = &Child(*panel, "Box");
        box->SetSizeDelta({100, 50});
        RectTransform& fill = Child(*panel, "Fill");
        fill.SetAnchorMin({0, 0});
        fill.SetAnchorMax({1, 1});
        fill.SetSizeDelta({-20, -20});
        // A Dot has a fixed size and hangs on its parent's corner, so it shows whether a change to
        // the parent's rectangle reached the children: it moves although nothing about the Dot
        // itself was changed.
        for (RectTransform* corner : {box, &fill}) {
            RectTransform& dot = Child(*corner, "Dot");
            dot.SetAnchors({1, 1});
            dot.SetPivot({1, 1});
            dot.SetSizeDelta({10, 10});
        }
        GameObject& canvas = *panel->gameObject().parent();
        column = &GameObject::Create("Column", &canvas).AddComponent<RectTransform>();
        column->SetSizeDelta({200, 400});
        column->SetAnchoredPosition({-150, 0});
        column->gameObject().AddComponent<VerticalLayoutGroup>().spacing = 10;
        // Only the first entry is spelled out as a pair; the other two take their type from it.
        // The width of 0 does not matter, because the group sets it.
        for (auto [name, h] : {std::pair{"A", 40.f}, {"B", 60.f}, {"C", 30.f}})
            Child(*column, name).SetSizeDelta({0, h});
        GameObject& plain = GameObject::Create("Plain", &canvas);
        RectTransform& badge = GameObject::Create("Badge", &plain).AddComponent<RectTransform>();
        badge.SetAnchors({1, 1});
        badge.SetPivot({1, 1});
        badge.SetSizeDelta({50, 50});
        // The changer is a root of its own, so its Update still runs in the cases that switch off
        // the Panel or parts of the Column.
        changer = &GameObject::Create("Changer").AddComponent<LayoutChanger>();
        Frames(2);
    }
    std::vector<Placed> Everything() {
        std::vector<Placed> out;
        for (const auto& root : engine->roots()) Collect(*root, out);
        return out;
    }
    // The world after a pass over everything, whatever changed.
    std::vector<Placed> AfterAWholePass() {
        // This lays out the live world in place, so any snapshot to compare with must be taken
        // before the call.
        for (Canvas* c : Canvas::Enabled()) UiLayout::LayoutCanvas(*c);
        return Everything();
    }
    GameObject& Obj(const std::string& path) { return At("Canvas/" + path); }
    // The path starts below the Canvas and must name an object that has a RectTransform, as the
    // result is dereferenced without a check.
    RectTransform& Rt(const std::string& path) { return *Obj(path).GetComponent<RectTransform>(); }
    RectTransform& Add(const std::string& name, float height) {
        RectTransform& rt = Child(*column, name);
        rt.SetSizeDelta({0, height});
        return rt;
    }

    void Resize(int width, int height) {
        std::string error;
        // A failed ASSERT returns from this helper only, so the calling test carries on with the
        // old size after reporting the error.
        ASSERT_TRUE(render->display().Resize(width, height, error)) << error;
    }

    // These point into the world of the latest Build and are set anew by the next one. A pointer
    // kept from an earlier world would refer to a freed object.
    RectTransform* panel = nullptr;
    RectTransform* box = nullptr;
    RectTransform* column = nullptr;
    LayoutChanger* changer = nullptr;
};

TEST_F(LayoutChangesTest, EveryInputOfTheLayoutIsLaidOutAgainInTheFrameItChanges) {
    using T = LayoutChangesTest;
    struct Case {
        const char* what;
        std::function<void(T&)> before;  // settled by a frame before the change
        std::function<void(T&)> change;  // in an Update
        // The path below the Canvas. It often names a neighbour or child of what is changed, such
        // as Column/C when A grows, because the effect has to spread there.
        const char* moves;               // an element that the change moves or resizes
    };
    // clang-format off
    const Case cases[] = {
        {"anchorMin", {}, [](T& t) { t.box->SetAnchorMin({0, 0}); }, "Panel/Box"},
        {"anchorMax", {}, [](T& t) { t.box->SetAnchorMax({1, 0.5f}); }, "Panel/Box"},
        {"pivot", {}, [](T& t) { t.box->SetPivot({0, 1}); }, "Panel/Box/Dot"},
        {"sizeDelta", {}, [](T& t) { t.box->SetSizeDelta({120, 80}); }, "Panel/Box/Dot"},
        {"anchoredPosition", {}, [](T& t) { t.box->SetAnchoredPosition({30, -10}); }, "Panel/Box"},
        {"a size along one axis", {},
         [](T& t) { t.box->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 90); }, "Panel/Box/Dot"},
        {"a parent's size", {}, [](T& t) { t.panel->SetSizeDelta({300, 200}); }, "Panel/Fill/Dot"},
        {"the Transform moved, as an animation moves it", {},
         [](T& t) { t.box->transform().SetLocalPosition(t.box->transform().localPosition() + Vec3{25, -5, 0}); },
         "Panel/Box"},
        {"a grouped child's size", {}, [](T& t) { t.Rt("Column/A").SetSizeDelta({0, 70}); }, "Column/C"},
        {"a grouped child turned off", {}, [](T& t) { t.Obj("Column/A").SetActive(false); }, "Column/C"},
        {"a grouped child turned on", [](T& t) { t.Obj("Column/A").SetActive(false); },
         [](T& t) { t.Obj("Column/A").SetActive(true); }, "Column/B"},
        {"a child changed while it was off", [](T& t) { t.Obj("Panel").SetActive(false); },
         [](T& t) { t.box->SetSizeDelta({10, 10}); t.Obj("Panel").SetActive(true); }, "Panel/Box/Dot"},
        {"a grouped child added", {}, [](T& t) { t.Add("D", 20); }, "Column/D"},
        {"a grouped child destroyed", {}, [](T& t) { GameObject::Destroy(t.Obj("Column/A")); }, "Column/B"},
        {"siblings reordered", {}, [](T& t) { t.Obj("Column/A").transform().SetAsLastSibling(); }, "Column/B"},
        {"the group's own size", {}, [](T& t) { t.column->SetSizeDelta({300, 400}); }, "Column/B"},
        {"the group switched off", {},
         [](T& t) {
             t.column->gameObject().GetComponent<VerticalLayoutGroup>()->SetEnabled(false);
             // New anchors give B a place of its own that differs from its place in the column, so
             // the case shows that B follows its own rectangle once the group is off.
             t.Rt("Column/B").SetAnchors({0.5f, 0.5f});
         }, "Column/B"},
        {"an element moved under another parent", {},
         [](T& t) { t.box->gameObject().SetParent(&t.column->gameObject(), false); }, "Column/Box"},
        {"a rectangle added under a plain object", {},
         [](T& t) { GameObject::Create("Tag", &t.Obj("Plain")).AddComponent<RectTransform>().SetAnchors({1, 1}); },
         "Plain/Tag"},
        {"the screen resized", {}, [](T& t) { t.Resize(600, 1000); }, "Plain/Badge"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One case resizes the screen, so the size is put back before each world is built and the
        // cases do not depend on their order.
        Resize(540, 960);
        Build();
        if (c.before) {
            c.before(*this);
            Frames(1);
        }
        std::vector<Placed> before = Everything();
        // The lambda refers to the case and the test instead of copying them, which works because
        // it runs in the very next frame, within this turn of the loop.
        changer->change = [&] { c.change(*this); };
        Frames(1);
        // Taken after exactly one frame, so a layout that came a frame late would show. It has to
        // come before the whole pass, which would repair the places being checked.
        const std::vector<Placed> now = Everything();
        EXPECT_EQ(now, AfterAWholePass());
        auto find = [&](const std::vector<Placed>& all) {
            for (const Placed& p : all)
                if (p.path == std::string("Canvas/") + c.moves) return p;
            // An element that the change adds is missing from the earlier snapshot and yields this
            // default value, so it counts as different there.
            return Placed{};  // not there
        };
        const Placed moved = find(now);
        EXPECT_TRUE(moved.active) << c.moves << " is not there";
        // Without this check a change that had no effect would pass, since the partial and the
        // whole pass would agree on an untouched world.
        EXPECT_NE(moved, find(before)) << c.moves << " should have moved";
    }
}

TEST_F(LayoutChangesTest, AFrameWithNothingChangedLaysNothingOut) {
    Build();
    // A Transform that only the layout places: a pass that ran would put it back.
    Vec3 p = box->transform().localPosition();
    // While the Transform is not watched, the layout does not learn of the move. The element then
    // stays 7 off its laid-out place for as long as no pass touches it, which is what makes an
    // unneeded pass visible.
    box->transform().SetWatched(false);
    box->transform().SetLocalPosition({p.x + 7, p.y, p.z});
    Frames(1);
    EXPECT_EQ(box->transform().localPosition().x, p.x + 7);
    // Once the layout hears of it, it is the element's move.
    box->transform().SetWatched(true);
    // The target is 8 from the original place, not 7 again, so the position really changes. The
    // anchored position becomes the full 8 and not 1, because the move is measured from where the
    // layout had put the element.
    box->transform().SetLocalPosition({p.x + 8, p.y, p.z});
    Frames(1);
    EXPECT_EQ(box->anchoredPosition(), (Vec2{8, 0}));
}

}  // namespace
}  // namespace lumeko::test
