#include "platform/render/Display.h"

#include <SDL_image.h>

namespace lumeko {

namespace {
constexpr Uint32 kFormat = SDL_PIXELFORMAT_RGB888;
}

SDL_Surface* Display::ReadPixels(std::string& error) const {
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width(), height(), 24, SDL_PIXELFORMAT_RGB24);
    if (!shot) {
        error = std::string("cannot make a surface: ") + SDL_GetError();
        return nullptr;
    }
    if (SDL_RenderReadPixels(renderer(), nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) != 0) {
        error = std::string("cannot read the screen: ") + SDL_GetError();
        SDL_FreeSurface(shot);
        return nullptr;
    }
    return shot;
}

bool Display::SavePng(const std::string& file, std::string& error) const {
    SDL_Surface* shot = ReadPixels(error);
    if (!shot) return false;
    bool ok = IMG_SavePNG(shot, file.c_str()) == 0;
    if (!ok) error = "cannot write " + file + ": " + IMG_GetError();
    SDL_FreeSurface(shot);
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
    d->renderer_ = SDL_CreateSoftwareRenderer(d->surface_);
    if (!d->renderer_) {
        error = std::string("cannot make the software renderer: ") + SDL_GetError();
        return nullptr;
    }
    return d;
}

HeadlessDisplay::~HeadlessDisplay() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void HeadlessDisplay::Present() { SDL_RenderPresent(renderer_); }

std::unique_ptr<WindowDisplay> WindowDisplay::Create(const std::string& title, int width, int height,
                                                     std::string& error) {
    std::unique_ptr<WindowDisplay> d(new WindowDisplay());
    d->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE);
    if (!d->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // The software renderer draws into the window's own surface: the same code as the headless surface.
    d->renderer_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!d->renderer_) {
        error = std::string("cannot make the software renderer: ") + SDL_GetError();
        return nullptr;
    }
    return d;
}

WindowDisplay::~WindowDisplay() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

int WindowDisplay::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int WindowDisplay::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void WindowDisplay::Present() { SDL_RenderPresent(renderer_); }

}  // namespace lumeko
