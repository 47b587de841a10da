// The interface on screens of every shape: canvases scale from the size they were designed for, and the
// panels of a game screen stay inside the game area, at the same proportions, on phones, a tablet and a
// landscape window.
#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/platform/render/ScreenFixture.h"

namespace lumeko::test {
namespace {

TEST(CanvasScaleTest, ScalesFromTheReferenceAsTheModeSays) {
    struct Case {
        const char* what;
        Vec2 reference;
        float referenceWidth;
        ScreenMatchMode mode;
        float match;
        float w, h, want;
    };
    const Case cases[] = {
        {"unscaled: a unit a pixel", {0, 0}, 0, ScreenMatchMode::Expand, 0, 1536, 2048, 1},
        {"the reference itself", {540, 960}, 0, ScreenMatchMode::Expand, 0, 540, 960, 1},
        {"expand on a tall phone: the width decides", {540, 960}, 0, ScreenMatchMode::Expand, 0, 1080, 2400, 2},
        {"expand on a tablet: the height decides", {540, 960}, 0, ScreenMatchMode::Expand, 0, 1536, 2048, 2048.f / 960},
        {"shrink on a tablet: the width decides", {540, 960}, 0, ScreenMatchMode::Shrink, 0, 1536, 2048, 1536.f / 540},
        {"match the width", {540, 960}, 0, ScreenMatchMode::MatchWidthOrHeight, 0, 1536, 2048, 1536.f / 540},
        {"match the height", {540, 960}, 0, ScreenMatchMode::MatchWidthOrHeight, 1, 1536, 2048, 2048.f / 960},
        {"halfway, geometrically",
         {540, 960},
         0,
         ScreenMatchMode::MatchWidthOrHeight,
         0.5f,
         1080,
         2400,
         std::sqrt(2.f * 2.5f)},
        {"older content: a reference width alone", {0, 0}, 540, ScreenMatchMode::Expand, 0, 1080, 2400, 2},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        canvas.referenceResolution = c.reference;
        canvas.referenceWidth = c.referenceWidth;
        canvas.screenMatchMode = c.mode;
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.ScaleFactorFor(c.w, c.h), c.want, 1e-4f) << c.what;
    }
}

// A game screen laid out for 540 x 960: a bar along the top, a panel along the bottom, a dialog in the
// middle and a round button in the bottom-right corner.
constexpr const char* kScreen = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [540, 960], "screenMatchMode": "Expand"}],
   "children": [
    {"name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
      "pivot": [0.5, 1], "sizeDelta": [-20, 90], "anchoredPosition": [0, -10]}, {"type": "Image"}]},
    {"name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0],
      "pivot": [0.5, 0], "sizeDelta": [-32, 430], "anchoredPosition": [0, 16]}, {"type": "Image"}]},
    {"name": "Dialog", "components": [{"type": "RectTransform", "sizeDelta": [460, 300]}, {"type": "Image"}]},
    {"name": "Corner", "components": [{"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
      "pivot": [1, 0], "sizeDelta": [96, 96], "anchoredPosition": [-16, 470]}, {"type": "Image"}]}]}
]})";

class ScreenShapesTest : public ScreenFixture {
protected:
    // A fresh world on a display of `w` x `h` pixels.
    void Open(int w, int h) {
        engine = nullptr;
        engine = std::make_unique<Engine>();
        std::string error;
        input = &engine->AddSubsystem(std::make_unique<InputSystem>());
        render = &engine->AddSubsystem(std::make_unique<RenderSystem>(HeadlessDisplay::Create(w, h, error)));
        ui = &engine->AddSubsystem(std::make_unique<UiSystem>(render));
        Load(kScreen);
        Frames(1);
    }
};

TEST_F(ScreenShapesTest, PanelsStayInsideTheGameAreaAtTheirDesignedProportions) {
    struct Case {
        int w, h;
        ScreenRect area;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},    {1080, 2400, {0, 0, 1080, 2400}}, {1536, 2048, {0, 0, 1536, 2048}},
        {1200, 800, {300, 0, 600, 800}}, {720, 1280, {0, 0, 720, 1280}},   {1080, 3000, {0, 240, 1080, 2520}},
    };
    for (const Case& c : cases) {
        Open(c.w, c.h);
        const std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
        ASSERT_EQ(Screen::area(), c.area) << at;
        const float scale = std::min(c.area.width / 540.f, c.area.height / 960.f);
        for (const char* name : {"Canvas/Bar", "Canvas/Panel", "Canvas/Dialog", "Canvas/Corner"}) {
            Bounds b = At(name).GetComponent<RectTransform>()->ScreenBounds();
            EXPECT_GE(b.min.x, -0.01f) << name << " at " << at;
            EXPECT_GE(b.min.y, -0.01f) << name << " at " << at;
            EXPECT_LE(b.max.x, c.area.width + 0.01f) << name << " at " << at;
            EXPECT_LE(b.max.y, c.area.height + 0.01f) << name << " at " << at;
        }
        // Fixed sizes keep their proportions and scale with the screen; nothing shrinks below its design.
        Bounds dialog = At("Canvas/Dialog").GetComponent<RectTransform>()->ScreenBounds();
        EXPECT_NEAR(dialog.size().x, 460 * scale, 0.05f) << at;
        EXPECT_NEAR(dialog.size().y, 300 * scale, 0.05f) << at;
        Bounds corner = At("Canvas/Corner").GetComponent<RectTransform>()->ScreenBounds();
        EXPECT_NEAR(corner.size().x, corner.size().y, 0.05f) << at;
        EXPECT_GE(corner.size().x, 96 * std::min(1.f, scale) - 0.05f) << at;
        // The bars keep their height in proportion and span the width.
        Bounds bar = At("Canvas/Bar").GetComponent<RectTransform>()->ScreenBounds();
        EXPECT_NEAR(bar.size().y, 90 * scale, 0.05f) << at;
        EXPECT_NEAR(bar.size().x, c.area.width - 20 * scale, 0.05f) << at;
    }
}

}  // namespace
}  // namespace lumeko::test
