/*
 * Breaks text into lines, measures it and draws it into white pictures whose alpha holds the glyph
 * shapes. Layout does the breaking and measuring for both FitPixelSize, which tries sizes until
 * one fits, and Render, which draws the lines and caches the result under a key made from the
 * request. Font supplies the open fonts and keeps them until destruction. EndFrame advances the
 * frame count by which cached texts age, so it has to be called once a frame for old ones to be
 * released.
 */
#include "platform/render/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/render/SdlPixels.h"

namespace lumeko {

namespace {
constexpr std::uint64_t kKeepTextFrames = 120;  // a text unused this long is drawn again when next shown

// UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte "é" at 0 gives 2.
// `i` must be inside the text.
size_t NextCodepoint(std::string_view s, size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

int Width(TTF_Font* font, std::string_view s) {
    if (s.empty()) return 0;
    // The font library wants a terminated string, which a view into a longer text is not.
    std::string copy(s);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, copy.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Greedy breaking at spaces; a word wider than the line is broken between characters (and `broke` says so).
void Wrap(TTF_Font* font, std::string_view paragraph, int width, std::vector<std::string>& out, bool& broke) {
    // A width of 0 or less turns wrapping off.
    if (width <= 0 || Width(font, paragraph) <= width) {
        out.emplace_back(paragraph);
        return;
    }
    std::string line;
    size_t i = 0;
    while (i < paragraph.size()) {
        size_t end = paragraph.find(' ', i);
        if (end == std::string_view::npos) end = paragraph.size();
        std::string_view word = paragraph.substr(i, end - i);
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (Width(font, candidate) <= width) {
            line = std::move(candidate);
        } else {
            if (!line.empty()) out.push_back(std::move(line));
            line.clear();
            // The word alone may still be too wide: cut it where it overflows.
            std::string piece;
            for (size_t c = 0; c < word.size();) {
                size_t next = NextCodepoint(word, c);
                std::string longer = piece + std::string(word.substr(c, next - c));
                // A piece takes its first character even if that alone is too wide. Each line so
                // holds at least one character, and the loop ends at any width.
                if (!piece.empty() && Width(font, longer) > width) {
                    broke = true;
                    out.push_back(std::move(piece));
                    piece = std::string(word.substr(c, next - c));
                } else {
                    piece = std::move(longer);
                }
                c = next;
            }
            // The rest of a cut word stays open as the current line, so the next word can still
            // join it.
            line = std::move(piece);
        }
        // Steps over the space as well, so a line broken here does not start with it.
        i = end + 1;
    }
    out.push_back(std::move(line));
}
}  // namespace

// Owns one font handle, which is why it cannot be copied: two owners would close it twice. A null
// handle records that opening failed.
struct TextRenderer::OpenFont {
    TTF_Font* ttf = nullptr;
    explicit OpenFont(TTF_Font* f) : ttf(f) {}
    OpenFont(const OpenFont&) = delete;
    OpenFont& operator=(const OpenFont&) = delete;
    ~OpenFont() {
        if (ttf) TTF_CloseFont(ttf);
    }
};

TextRenderer::TextRenderer(bool pictures) : pictures_(pictures) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) Log::Error(std::string("fonts: cannot start the font library: ") + TTF_GetError());
}

TextRenderer::~TextRenderer() {
    fonts_.clear();  // closed before the library stops
    if (ttfReady_) TTF_Quit();
}

// Works through two tables: family and style to a file, then file and size to an open font.
// Failures are stored too, as an empty path or a null handle, so each is logged once and not tried
// again. The returned pointer belongs to `fonts_`.
TextRenderer::OpenFont* TextRenderer::Font(std::string_view family, FontStyle style, int pixelSize) {
    if (!ttfReady_) return nullptr;
    std::string fileKey = std::string(family) + "|" + std::to_string(static_cast<int>(style));
    auto f = files_.find(fileKey);
    if (f == files_.end()) {
        std::string file = FindFontFile(family, style);
        if (file.empty()) Log::Error("fonts: no font for \"" + std::string(family) + "\"");
        f = files_.emplace(fileKey, file).first;
    }
    if (f->second.empty()) return nullptr;
    std::string key = f->second + "|" + std::to_string(pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second->ttf ? it->second.get() : nullptr;
    // At the library's 72 dpi a point is a pixel.
    TTF_Font* font = TTF_OpenFont(f->second.c_str(), pixelSize);
    if (!font) Log::Error("fonts: cannot open " + f->second + ": " + TTF_GetError());
    OpenFont* open = fonts_.emplace(key, std::make_unique<OpenFont>(font)).first->second.get();
    return font ? open : nullptr;
}

std::vector<std::string> TextRenderer::Layout(const TextRequest& r, int& width, int& height, bool* brokeWord) {
    std::vector<std::string> lines;
    width = height = 0;
    bool broke = false;
    if (brokeWord) *brokeWord = false;
    OpenFont* open = Font(r.family, r.style, std::clamp(r.pixelSize, 1, 1024));
    if (!open || r.text.empty()) return lines;
    TTF_Font* font = open->ttf;
    size_t start = 0;
    // Runs once more after a final newline, so "a\n" gives two lines, the second empty.
    while (true) {
        size_t nl = r.text.find('\n', start);
        std::string_view para =
            r.text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        Wrap(font, para, r.wrapWidth, lines, broke);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    int skip = static_cast<int>(std::lround(TTF_FontLineSkip(font) * r.lineSpacing));
    int fontHeight = TTF_FontHeight(font);
    // Keeps only whole lines. With a skip of 20, a font height of 18 and a limit of 40, two lines
    // fit (18, then 38) and a third (58) does not.
    if (r.maxHeight > 0) {
        size_t fit = 0;
        while (fit < lines.size() && static_cast<int>(fit) * skip + fontHeight <= r.maxHeight) ++fit;
        lines.resize(fit);
    }
    for (const auto& l : lines) width = std::max(width, Width(font, l));
    height = lines.empty() ? 0 : static_cast<int>(lines.size() - 1) * skip + fontHeight;
    // Covers the whole text, including lines the height limit has just removed.
    if (brokeWord) *brokeWord = broke;
    return lines;
}

// Returns the first size that fits going down from the requested one, or the smallest allowed even
// if the text does not fit there. A minimum above the requested size is lowered to it.
int TextRenderer::FitPixelSize(const TextRequest& r, int boxWidth, int boxHeight, int minPixelSize) {
    const int largest = std::clamp(r.pixelSize, 1, 1024);
    const int smallest = std::clamp(minPixelSize, 1, largest);
    TextRequest probe = r;
    probe.maxHeight = 0;  // measure every line, not only those that would be kept
    // Steps by about a twenty-fourth, at least 1: from 100 to 96, 92, 89, and one by one below 48.
    // Large sizes so take fewer layouts.
    for (int px = largest;; px -= std::max(1, px / 24)) {
        px = std::max(px, smallest);
        probe.pixelSize = px;
        int w = 0, h = 0;
        bool broke = false;
        Layout(probe, w, h, &broke);
        // With wrapping on, the width is judged by whether a word had to be broken, not by
        // `boxWidth`.
        const bool fits =
            !broke && (boxWidth <= 0 || r.wrapWidth > 0 || w <= boxWidth) && (boxHeight <= 0 || h <= boxHeight);
        if (fits || px == smallest) return px;
    }
}

TextImage TextRenderer::Render(const TextRequest& r) {
    // Whatever in the request changes the result must be part of the key, or one text would be
    // shown with another's look. The text comes last, so a '|' in it cannot be mistaken for a
    // separator.
    std::string key;
    key.reserve(r.text.size() + r.family.size() + 48);
    key.append(r.family).append("|").append(std::to_string(r.pixelSize)).append("|");
    key.append(std::to_string(static_cast<int>(r.style))).append("|").append(std::to_string(r.wrapWidth));
    key.append("|").append(std::to_string(r.maxHeight)).append("|").append(std::to_string(r.lineSpacing));
    key.append("|").append(std::to_string(r.align)).append("|").append(r.text);
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.lastUsed = frame_;
        return it->second.image;
    }
    TextImage image;
    int w = 0, h = 0;
    std::vector<std::string> lines = Layout(r, w, h);
    OpenFont* open = Font(r.family, r.style, std::clamp(r.pixelSize, 1, 1024));
    TTF_Font* font = open ? open->ttf : nullptr;
    std::unique_ptr<Picture> picture;
    if (pictures_ && font && w > 0 && h > 0) {
        Bitmap pixels(w, h);
        // White everywhere, transparent until a glyph is copied in.
        std::fill(pixels.data(), pixels.data() + static_cast<size_t>(w) * static_cast<size_t>(h), 0x00ffffffu);
        // The surface draws straight into the memory of `pixels`, so it has to be freed before the
        // bitmap is moved away.
        SDL_Surface* block = sdl::Wrap(pixels);
        if (block) {
            // Must match the line step in Layout, which set the block's height.
            int skip = static_cast<int>(std::lround(TTF_FontLineSkip(font) * r.lineSpacing));
            for (size_t i = 0; i < lines.size(); ++i) {
                // An empty line has nothing to draw but still takes up its row, as the row comes
                // from `i`.
                if (lines[i].empty()) continue;
                SDL_Surface* line = TTF_RenderUTF8_Blended(font, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
                if (!line) continue;
                // 1 centres, 2 aligns right, anything else left: a 60 pixel line in a 100 pixel
                // block starts at 20, 40 or 0.
                int x = r.align == 1 ? (w - line->w) / 2 : r.align == 2 ? w - line->w : 0;
                SDL_Rect at{x, static_cast<int>(i) * skip, line->w, line->h};
                // A copy, not a blend: every glyph pixel is white and its alpha is the coverage.
                SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
                SDL_BlitSurface(line, nullptr, block, &at);
                SDL_FreeSurface(line);
            }
            SDL_FreeSurface(block);
            picture = Picture::FromBitmap(std::move(pixels));
            // Text is white through and through; a block with no glyph pixel at all is drawn as a mask too.
            if (picture) picture->coverage = true;
            image.picture = picture.get();
        }
    }
    image.width = w;
    image.height = h;
    image.lines = static_cast<int>(lines.size());
    // The entry owns the picture, while the image holds a bare pointer to it that is good only as
    // long as the entry. Results without a picture are stored as well, which saves laying them out
    // again.
    cache_[key] = {image, std::move(picture), frame_};
    return image;
}

void TextRenderer::EndFrame() {
    ++frame_;
    // Sweeps every 30th frame only, so a text can outlast the limit a little: one last used in
    // frame 0 is exactly 120 old at frame 120, stays, and goes at 150.
    if (frame_ % 30 != 0) return;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastUsed > kKeepTextFrames) {
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace lumeko
