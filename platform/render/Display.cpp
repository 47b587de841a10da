#include "platform/render/Display.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/render/SdlPixels.h"

namespace lumeko {

namespace {
// Beyond this a side is a mistake (a stray size from a script), not a screen: refused, never allocated.
constexpr int kMaxSide = 16384;
}  // namespace

struct WindowDisplay::Window {
    SDL_Window* window = nullptr;
    ~Window() {
        if (window) SDL_DestroyWindow(window);
    }
};

Bitmap Display::ReadPixels(std::string& error) {
    const PixelTarget screen = target();
    if (!screen) {
        error = "no screen to read";
        return {};
    }
    Bitmap shot(screen.width, screen.height);
    for (int y = 0; y < screen.height; ++y) {
        const std::uint32_t* from = screen.Row(y);
        std::uint32_t* to = shot.Row(y);
        for (int x = 0; x < screen.width; ++x) to[x] = from[x] | 0xff000000u;
    }
    return shot;
}

bool Display::SavePng(const std::string& file, std::string& error) {
    Bitmap shot = ReadPixels(error);
    if (!shot) return false;
    // Written as 24-bit RGB: a screen has no transparency to keep.
    SDL_Surface* argb = sdl::Wrap(shot);
    SDL_Surface* rgb = argb ? SDL_ConvertSurfaceFormat(argb, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
    SDL_FreeSurface(argb);
    if (!rgb) {
        error = "cannot write " + file + ": " + SDL_GetError();
        return false;
    }
    // The encoder does not see a write that fails in the stream's buffer (a full disk shows only when the
    // buffer goes out), so the file is ours: flushed and closed, each step checked.
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        error = "cannot write " + file + ": " + std::strerror(errno);
        SDL_FreeSurface(rgb);
        return false;
    }
    SDL_RWops* rw = SDL_RWFromFP(out, SDL_FALSE);
    bool ok = rw && IMG_SavePNG_RW(rgb, rw, 0) == 0;
    if (!ok) error = "cannot write " + file + ": " + (rw ? IMG_GetError() : SDL_GetError());
    if (rw) SDL_RWclose(rw);  // leaves the stream open: it is closed below
    SDL_FreeSurface(rgb);
    if (ok && (std::fflush(out) != 0 || std::ferror(out))) {
        ok = false;
        error = "cannot write " + file + ": " + std::strerror(errno);
    }
    if (std::fclose(out) != 0 && ok) {
        ok = false;
        error = "cannot write " + file + ": " + std::strerror(errno);
    }
    // No truncated picture is left behind to be taken for a good one.
    std::error_code ec;
    if (!ok && std::filesystem::is_regular_file(file, ec)) std::filesystem::remove(file, ec);
    return ok;
}

std::unique_ptr<HeadlessDisplay> HeadlessDisplay::Create(int width, int height, std::string& error) {
    std::unique_ptr<HeadlessDisplay> d(new HeadlessDisplay());
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) {
        error = "cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " surface";
        return nullptr;
    }
    d->pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    d->width_ = width;
    d->height_ = height;
    return d;
}

PixelTarget HeadlessDisplay::target() {
    if (pixels_.empty()) return {};
    return {reinterpret_cast<std::uint8_t*>(pixels_.data()), width_, height_, width_ * 4, pixels_.data()};
}

bool HeadlessDisplay::Resize(int width, int height, std::string& error) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        error = "cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " surface";
        return false;
    }
    // The new block is made while the old one still exists, so its address differs from the old.
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    pixels_.swap(pixels);
    width_ = width;
    height_ = height;
    return true;
}

HeadlessDisplay::~HeadlessDisplay() = default;

WindowDisplay::WindowDisplay() : window_(std::make_unique<Window>()) {}

std::unique_ptr<WindowDisplay> WindowDisplay::Create(const std::string& title, int width, int height,
                                                     std::string& error) {
    std::unique_ptr<WindowDisplay> d(new WindowDisplay());
    d->window_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE);
    if (!d->window_->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // The compositor draws into the window's own surface: the same code as the headless surface.
    SDL_Surface* s = SDL_GetWindowSurface(d->window_->window);
    if (!s) {
        error = std::string("cannot reach the window's pixels: ") + SDL_GetError();
        return nullptr;
    }
    if (s->format->BytesPerPixel != 4) {
        error = "the window's pixels are not 32-bit; run with --headless";
        return nullptr;
    }
    return d;
}

WindowDisplay::~WindowDisplay() = default;

PixelTarget WindowDisplay::target() { return sdl::TargetOf(SDL_GetWindowSurface(window_->window)); }

int WindowDisplay::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_->window, &w, &h);
    return w;
}

int WindowDisplay::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_->window, &w, &h);
    return h;
}

bool WindowDisplay::Resize(int width, int height, std::string& error) {
    if (width < 1 || height < 1) {
        error = "a window needs a size of at least 1x1";
        return false;
    }
    SDL_SetWindowSize(window_->window, width, height);
    return true;
}

void WindowDisplay::Present(const std::vector<PixelRect>& changed) {
    if (changed.empty()) return;
    std::vector<SDL_Rect> rects;
    rects.reserve(changed.size());
    for (const PixelRect& r : changed) rects.push_back(sdl::ToRect(r));
    SDL_UpdateWindowSurfaceRects(window_->window, rects.data(), static_cast<int>(rects.size()));
}

}  // namespace lumeko
