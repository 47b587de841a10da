/*
 * Keeps the game's frame in memory and copies its changed part to the page's canvas. target() is
 * where a new canvas size takes effect: it compares the canvas with the stored size and replaces
 * both pixel buffers when they differ. Present() works from that stored size, so a frame is drawn
 * into the latest target() and then presented. width() and height() ask the canvas itself and can
 * be ahead of the buffers until target() runs again.
 */
#include "platform/render/PageDisplay.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

namespace lumeko {

namespace {

constexpr const char* kCanvas = "#canvas";

// The context is cached on Module and fetched again if the canvas element is replaced. The view
// over the heap is made on each call, since growing the WebAssembly memory detaches older views.
// The image spans the whole frame, but the last four arguments limit the copy to the changed box,
// which lands at the same place on the canvas.
EM_JS(void, lumeko_put_pixels, (const void* rgba, int width, int height, int x, int y, int w, int h), {
    var canvas = Module.canvas;
    var ctx = Module.lumekoContext;
    if (!ctx || ctx.canvas != canvas) ctx = Module.lumekoContext = canvas.getContext("2d", {alpha : false});
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    ctx.putImageData(new ImageData(pixels, width, height), 0, 0, x, y, w, h);
});

// Starts from zero, so that a failed query reads as 0x0; the callers raise that to 1x1.
void CanvasSize(int& w, int& h) {
    w = h = 0;
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
}

}  // namespace

struct PageDisplay::Window {
    SDL_Window* window = nullptr;
    ~Window() {
        if (window) SDL_DestroyWindow(window);
    }
};

PageDisplay::PageDisplay() : window_(std::make_unique<Window>()) {}
PageDisplay::~PageDisplay() = default;

// On either failure the local owner goes out of scope and takes any opened window with it.
std::unique_ptr<PageDisplay> PageDisplay::Create(const std::string& title, std::string& error) {
    std::unique_ptr<PageDisplay> d(new PageDisplay());
    // Resizable: SDL then follows the canvas's style (the viewport) and reports each change of size.
    d->window_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 360, 640,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!d->window_->window) {
        error = std::string("cannot open the page's canvas: ") + SDL_GetError();
        return nullptr;
    }
    // Also allocates the buffers, so the stored size is set before the first frame.
    if (!d->target()) {
        error = "cannot make the screen's pixels";
        return nullptr;
    }
    return d;
}

PixelTarget PageDisplay::target() {
    int w = 0, h = 0;
    CanvasSize(w, h);
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (pixels_.empty() || w != width_ || h != height_) {
        // The new block is made while the old one still exists, so its address differs from the old.
        std::vector<std::uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        pixels_.swap(pixels);
        rgba_.assign(pixels_.size(), 0xff000000u);
        width_ = w;
        height_ = h;
    }
    return {reinterpret_cast<std::uint8_t*>(pixels_.data()), width_, height_, width_ * 4, pixels_.data()};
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

// A canvas 1080 pixels wide over a window 360 units wide gives 3. A window without a width gives
// 1, which avoids the division by zero.
float PageDisplay::pixelRatio() const {
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(window_->window, &windowW, &windowH);
    return windowW > 0 ? static_cast<float>(width()) / static_cast<float>(windowW) : 1.0f;
}

bool PageDisplay::Resize(int width, int height, std::string& error) {
    if (width < 1 || height < 1) {
        error = "the canvas needs a size of at least 1x1";
        return false;
    }
    emscripten_set_canvas_element_size(kCanvas, width, height);
    return static_cast<bool>(target());
}

void PageDisplay::Present(const std::vector<PixelRect>& changed) {
    if (pixels_.empty() || changed.empty()) return;
    const int w = width_, h = height_;
    // One rectangle around the changes: a canvas call costs more than the few pixels between them.
    int x0 = w, y0 = h, x1 = 0, y1 = 0;
    // The box starts inside out and each rectangle, clipped to the surface, widens it: (10, 10, 5,
    // 5) and (40, 20, 10, 10) give x 10..50 and y 10..30. The clipping matters because these
    // bounds index the buffers directly. If no rectangle touches the surface, the box stays empty
    // and nothing is copied.
    for (const PixelRect& r : changed) {
        x0 = std::min(x0, std::max(r.x, 0));
        y0 = std::min(y0, std::max(r.y, 0));
        x1 = std::max(x1, std::min(r.x + r.w, w));
        y1 = std::max(y1, std::min(r.y + r.h, h));
    }
    if (x1 <= x0 || y1 <= y0) return;
    // The surface holds 0x00RRGGBB words; the canvas wants the bytes R, G, B, A.
    for (int y = y0; y < y1; ++y) {
        const std::uint32_t* src = pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        std::uint32_t* dst = rgba_.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t p = src[x];
            // Swaps red and blue and sets alpha: 0x00FFD080 becomes 0xFF80D0FF, which
            // little-endian memory holds as the bytes FF D0 80 FF.
            dst[x] = 0xff000000u | ((p & 0xffu) << 16) | (p & 0xff00u) | ((p >> 16) & 0xffu);
        }
    }
    lumeko_put_pixels(rgba_.data(), w, h, x0, y0, x1 - x0, y1 - y0);
}

}  // namespace lumeko
