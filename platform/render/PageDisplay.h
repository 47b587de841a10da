// The screen of the web build: the page's canvas, at the device's pixel density. The game draws into a
// surface of its own, in the same pixel format as the desktop's, and each frame's changed rectangles are
// copied to the canvas, red and blue put where the browser's pixels keep them. The canvas's size follows
// the page (its style fills the viewport); SDL's window on it brings the page's touches, mouse and keys.
// Web build only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Display.h"

namespace lumeko {

class PageDisplay final : public Display {
public:
    /// Takes the page's canvas ("#canvas"); nullptr with `error` when SDL cannot open a window on it.
    static std::unique_ptr<PageDisplay> Create(const std::string& title, std::string& error);
    ~PageDisplay() override;

    PixelTarget target() override;
    int width() const override;
    int height() const override;
    void Present(const std::vector<PixelRect>& changed) override;
    /// Sets the canvas's pixel size (the page's style still scales it to the viewport).
    bool Resize(int width, int height, std::string& error) override;
    /// Canvas pixels per unit of SDL's window coordinates (the page's CSS pixels).
    float pixelRatio() const;

private:
    struct Window;  // SDL's window on the canvas, known to PageDisplay.cpp alone
    PageDisplay();
    std::unique_ptr<Window> window_;
    std::vector<std::uint32_t> pixels_;  // what the game draws: 0x00RRGGBB
    std::vector<std::uint32_t> rgba_;    // what the canvas takes: the bytes R, G, B, A
    int width_ = 0, height_ = 0;
};

}  // namespace lumeko
