// Where frames go: the two back ends of the renderer.
//
// Both are a surface of pixels that the game's compositor draws into, so that a window and a headless run
// give the very same pixels:
//   HeadlessDisplay  pixels in memory; needs no display, no video driver, no video start-up at all.
//   WindowDisplay    a resizable window's own pixels; needs the video system started (a real display or Xvfb).
// The surface format is 32-bit XRGB in both, the format of a window on a 24-bit X display. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Pixels.h"

namespace lumeko {

class Display {
public:
    virtual ~Display() = default;
    /// The pixels to draw into (32-bit XRGB); empty when there are none. May change after a resize.
    virtual PixelTarget target() = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    /// Shows the frame drawn since the last call; `changed` are the rectangles that differ from the last.
    virtual void Present(const std::vector<PixelRect>& changed) = 0;
    /// A new size in pixels, as a player resizing the window gives (a window's size arrives with its size
    /// event). False with `error` when it cannot be had.
    virtual bool Resize(int width, int height, std::string& error) = 0;

    /// A copy of the frame on screen, every pixel opaque; empty with `error`.
    Bitmap ReadPixels(std::string& error);
    /// Writes the frame on screen as a PNG file. False with `error` on failure.
    bool SavePng(const std::string& file, std::string& error);
};

class HeadlessDisplay final : public Display {
public:
    /// nullptr with `error` when the surface or renderer cannot be made.
    static std::unique_ptr<HeadlessDisplay> Create(int width, int height, std::string& error);
    ~HeadlessDisplay() override;

    PixelTarget target() override;
    int width() const override { return width_; }
    int height() const override { return height_; }
    void Present(const std::vector<PixelRect>&) override {}
    bool Resize(int width, int height, std::string& error) override;

private:
    HeadlessDisplay() = default;
    std::vector<std::uint32_t> pixels_;  // a new block each resize, so the target's identity changes
    int width_ = 0, height_ = 0;
};

class WindowDisplay final : public Display {
public:
    /// Opens a window of `width` x `height` pixels; nullptr with `error` when there is no display.
    static std::unique_ptr<WindowDisplay> Create(const std::string& title, int width, int height, std::string& error);
    ~WindowDisplay() override;

    PixelTarget target() override;
    int width() const override;
    int height() const override;
    void Present(const std::vector<PixelRect>& changed) override;
    bool Resize(int width, int height, std::string& error) override;

private:
    struct Window;  // the window system's handle, known to Display.cpp alone
    WindowDisplay();
    std::unique_ptr<Window> window_;
};

}  // namespace lumeko
