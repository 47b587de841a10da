#include "platform/render/PageDisplay.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

namespace lumeko {

namespace {

constexpr const char* kCanvas = "#canvas";

EM_JS(void, lumeko_put_pixels, (const void* rgba, int width, int height, int x, int y, int w, int h), {
    var canvas = Module.canvas;
    var ctx = Module.lumekoContext;
    if (!ctx || ctx.canvas !== canvas) ctx = Module.lumekoContext = canvas.getContext("2d", {alpha : false});
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    ctx.putImageData(new ImageData(pixels, width, height), 0, 0, x, y, w, h);
});

void CanvasSize(int& w, int& h) {
    w = h = 0;
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
}

}  // namespace

std::unique_ptr<PageDisplay> PageDisplay::Create(const std::string& title, std::string& error) {
    std::unique_ptr<PageDisplay> d(new PageDisplay());
    // Resizable: SDL then follows the canvas's style (the viewport) and reports each change of size.
    d->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 360, 640,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!d->window_) {
        error = std::string("cannot open the page's canvas: ") + SDL_GetError();
        return nullptr;
    }
    if (!d->target()) {
        error = std::string("cannot make the screen's pixels: ") + SDL_GetError();
        return nullptr;
    }
    return d;
}

PageDisplay::~PageDisplay() {
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
}

SDL_Surface* PageDisplay::target() {
    int w = 0, h = 0;
    CanvasSize(w, h);
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (!surface_ || surface_->w != w || surface_->h != h) {
        if (surface_) SDL_FreeSurface(surface_);
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
        rgba_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0xff000000u);
    }
    return surface_;
}

int PageDisplay::width() const {
    int w = 0, h = 0;
    CanvasSize(w, h);
    return std::max(w, 1);
}

int PageDisplay::height() const {
    int w = 0, h = 0;
    CanvasSize(w, h);
    return std::max(h, 1);
}

float PageDisplay::pixelRatio() const {
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    return windowW > 0 ? static_cast<float>(width()) / static_cast<float>(windowW) : 1.0f;
}

bool PageDisplay::Resize(int width, int height, std::string& error) {
    if (width < 1 || height < 1) {
        error = "the canvas needs a size of at least 1x1";
        return false;
    }
    emscripten_set_canvas_element_size(kCanvas, width, height);
    return target() != nullptr;
}

void PageDisplay::Present(const std::vector<SDL_Rect>& changed) {
    if (!surface_ || changed.empty()) return;
    const int w = surface_->w, h = surface_->h;
    const auto* pixels = static_cast<const std::uint8_t*>(surface_->pixels);
    // One rectangle around the changes: a canvas call costs more than the few pixels between them.
    int x0 = w, y0 = h, x1 = 0, y1 = 0;
    for (const SDL_Rect& r : changed) {
        x0 = std::min(x0, std::max(r.x, 0));
        y0 = std::min(y0, std::max(r.y, 0));
        x1 = std::max(x1, std::min(r.x + r.w, w));
        y1 = std::max(y1, std::min(r.y + r.h, h));
    }
    if (x1 <= x0 || y1 <= y0) return;
    // The surface holds 0x00RRGGBB words; the canvas wants the bytes R, G, B, A.
    for (int y = y0; y < y1; ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(pixels + static_cast<size_t>(y) * surface_->pitch);
        std::uint32_t* dst = rgba_.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t p = src[x];
            dst[x] = 0xff000000u | ((p & 0xffu) << 16) | (p & 0xff00u) | ((p >> 16) & 0xffu);
        }
    }
    lumeko_put_pixels(rgba_.data(), w, h, x0, y0, x1 - x0, y1 - y0);
}

}  // namespace lumeko
