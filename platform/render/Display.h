// Where frames go: the two back ends of the renderer.
//
// Both are a surface of pixels that the game's compositor draws into, so that a window and a headless run
// give the very same pixels:
//   HeadlessDisplay  an off-screen surface; needs no display, no video driver, not even SDL_Init.
//   WindowDisplay    a resizable window's own surface; needs SDL video initialised (a real display or Xvfb).
// The surface format is 32-bit XRGB in both, the format of a window on a 24-bit X display. Main thread only.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace lumeko {

class Display {
public:
    virtual ~Display() = default;
    /// The pixels to draw into (32-bit XRGB); nullptr when there is none. May change after a resize.
    virtual SDL_Surface* target() = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    /// Shows the frame drawn since the last call; `changed` are the rectangles that differ from the last.
    virtual void Present(const std::vector<SDL_Rect>& changed) = 0;
    /// A new size in pixels, as a player resizing the window gives (a window's size arrives with its size
    /// event). False with `error` when it cannot be had.
    virtual bool Resize(int width, int height, std::string& error) = 0;

    /// A copy of the frame on screen as 24-bit RGB (free it with SDL_FreeSurface); nullptr with `error`.
    SDL_Surface* ReadPixels(std::string& error);
    /// Writes the frame on screen as a PNG file. False with `error` on failure.
    bool SavePng(const std::string& file, std::string& error);
};

class HeadlessDisplay final : public Display {
public:
    /// nullptr with `error` when the surface or renderer cannot be made.
    static std::unique_ptr<HeadlessDisplay> Create(int width, int height, std::string& error);
    ~HeadlessDisplay() override;

    SDL_Surface* target() override { return surface_; }
    int width() const override { return surface_->w; }
    int height() const override { return surface_->h; }
    void Present(const std::vector<SDL_Rect>&) override {}
    bool Resize(int width, int height, std::string& error) override;

private:
    HeadlessDisplay() = default;
    SDL_Surface* surface_ = nullptr;
};

class WindowDisplay final : public Display {
public:
    /// Opens a window of `width` x `height` pixels; nullptr with `error` when there is no display.
    static std::unique_ptr<WindowDisplay> Create(const std::string& title, int width, int height, std::string& error);
    ~WindowDisplay() override;

    SDL_Surface* target() override;
    int width() const override;
    int height() const override;
    void Present(const std::vector<SDL_Rect>& changed) override;
    bool Resize(int width, int height, std::string& error) override;
    SDL_Window* window() const { return window_; }

private:
    WindowDisplay() = default;
    SDL_Window* window_ = nullptr;
};

}  // namespace lumeko
