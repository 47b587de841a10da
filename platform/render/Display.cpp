#include "platform/render/Display.h"

#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace lumeko {

namespace {
constexpr Uint32 kFormat = SDL_PIXELFORMAT_RGB888;
}

SDL_Surface* Display::ReadPixels(std::string& error) {
    SDL_Surface* screen = target();
    if (!screen) {
        error = "no screen to read";
        return nullptr;
    }
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(screen, SDL_PIXELFORMAT_RGB24, 0);
    if (!shot) error = std::string("cannot read the screen: ") + SDL_GetError();
    return shot;
}

bool Display::SavePng(const std::string& file, std::string& error) {
    SDL_Surface* shot = ReadPixels(error);
    if (!shot) return false;
    // The encoder does not see a write that fails in the stream's buffer (a full disk shows only when the
    // buffer goes out), so the file is ours: flushed and closed, each step checked.
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        error = "cannot write " + file + ": " + std::strerror(errno);
        SDL_FreeSurface(shot);
        return false;
    }
    SDL_RWops* rw = SDL_RWFromFP(out, SDL_FALSE);
    bool ok = rw && IMG_SavePNG_RW(shot, rw, 0) == 0;
    if (!ok) error = "cannot write " + file + ": " + (rw ? IMG_GetError() : SDL_GetError());
    if (rw) SDL_RWclose(rw);  // leaves the stream open: it is closed below
    SDL_FreeSurface(shot);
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
    d->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kFormat);
    if (!d->surface_) {
        error = std::string("cannot make a ") + std::to_string(width) + "x" + std::to_string(height) +
                " surface: " + SDL_GetError();
        return nullptr;
    }
    return d;
}

bool HeadlessDisplay::Resize(int width, int height, std::string& error) {
    SDL_Surface* s = width > 0 && height > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kFormat) : nullptr;
    if (!s) {
        error = "cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " surface";
        return false;
    }
    SDL_FreeSurface(surface_);
    surface_ = s;
    return true;
}

HeadlessDisplay::~HeadlessDisplay() {
    if (surface_) SDL_FreeSurface(surface_);
}

std::unique_ptr<WindowDisplay> WindowDisplay::Create(const std::string& title, int width, int height,
                                                     std::string& error) {
    std::unique_ptr<WindowDisplay> d(new WindowDisplay());
    d->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE);
    if (!d->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // The compositor draws into the window's own surface: the same code as the headless surface.
    SDL_Surface* s = d->target();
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

WindowDisplay::~WindowDisplay() {
    if (window_) SDL_DestroyWindow(window_);
}

SDL_Surface* WindowDisplay::target() { return SDL_GetWindowSurface(window_); }

int WindowDisplay::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    return w;
}

int WindowDisplay::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    return h;
}

bool WindowDisplay::Resize(int width, int height, std::string& error) {
    if (width < 1 || height < 1) {
        error = "a window needs a size of at least 1x1";
        return false;
    }
    SDL_SetWindowSize(window_, width, height);
    return true;
}

void WindowDisplay::Present(const std::vector<SDL_Rect>& changed) {
    if (changed.empty()) return;
    SDL_UpdateWindowSurfaceRects(window_, changed.data(), static_cast<int>(changed.size()));
}

}  // namespace lumeko
