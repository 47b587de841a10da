// Where frames go: the two back ends of the renderer.
//
// Both draw with SDL's software renderer, so that a window and a headless run give the very same pixels:
//   HeadlessDisplay  an off-screen surface; needs no display, no video driver, not even SDL_Init.
//   WindowDisplay    a resizable window; needs SDL video initialised (a real display or Xvfb).
// The surface format is 32-bit XRGB in both, the format of a window on a 24-bit X display. Main thread only.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

namespace lumeko {

class Display {
public:
    virtual ~Display() = default;
    virtual SDL_Renderer* renderer() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    /// Shows the frame drawn since the last call.
    virtual void Present() = 0;

    /// A copy of the frame on screen as 24-bit RGB (free it with SDL_FreeSurface); nullptr with `error`.
    SDL_Surface* ReadPixels(std::string& error) const;
    /// Writes the frame on screen as a PNG file. False with `error` on failure.
    bool SavePng(const std::string& file, std::string& error) const;
};

class HeadlessDisplay final : public Display {
public:
    /// nullptr with `error` when the surface or renderer cannot be made.
    static std::unique_ptr<HeadlessDisplay> Create(int width, int height, std::string& error);
    ~HeadlessDisplay() override;

    SDL_Renderer* renderer() const override { return renderer_; }
    int width() const override { return surface_->w; }
    int height() const override { return surface_->h; }
    void Present() override;
    SDL_Surface* surface() const { return surface_; }

private:
    HeadlessDisplay() = default;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

class WindowDisplay final : public Display {
public:
    /// Opens a window of `width` x `height` pixels; nullptr with `error` when there is no display.
    static std::unique_ptr<WindowDisplay> Create(const std::string& title, int width, int height, std::string& error);
    ~WindowDisplay() override;

    SDL_Renderer* renderer() const override { return renderer_; }
    int width() const override;
    int height() const override;
    void Present() override;
    SDL_Window* window() const { return window_; }

private:
    WindowDisplay() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace lumeko
