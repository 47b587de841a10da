// Text as pictures: TrueType fonts found through fontconfig by family name ("DejaVu Sans" unless content
// says otherwise), laid out in lines and rendered into cached textures.
//
// Text is UTF-8; "\n" breaks a line; with a wrap width, lines break between words (and inside a word that
// is wider than the whole line: FitPixelSize finds the size at which that never happens). A line's height
// is the font's line skip times `lineSpacing`. Textures are white with the glyphs' coverage as alpha, so a
// colour (and fading) is applied when drawing and costs no new texture. A family name from content only
// ever selects among the fonts installed on the system. Owned by the RenderSystem; main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/TypeRegistry.h"
#include "platform/render/Picture.h"

namespace lumeko {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

struct TextRequest {
    std::string_view text;
    std::string_view family = "DejaVu Sans";
    int pixelSize = 24;
    FontStyle style = FontStyle::Normal;
    int wrapWidth = 0;  // pixels; 0: no wrapping
    int maxHeight = 0;  // pixels; lines below it are dropped; 0: no limit
    float lineSpacing = 1;
    int align = 0;  // lines within the block: 0 left, 1 centre, 2 right
};

struct TextImage {
    const Picture* picture = nullptr;  // nullptr for empty text or on failure
    int width = 0, height = 0;         // pixels
    int lines = 0;
};

class TextRenderer {
public:
    /// Without `pictures` it only measures and lays out (tests, layout without a screen).
    explicit TextRenderer(bool pictures = true);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    /// The text's picture (white, its alpha the glyphs' coverage), kept while it is drawn every frame.
    TextImage Render(const TextRequest& request);
    /// The lines the text breaks into and the block's size, without rendering; `brokeWord`, when given,
    /// says whether a word wider than the wrap width had to be cut inside.
    std::vector<std::string> Layout(const TextRequest& request, int& width, int& height, bool* brokeWord = nullptr);
    /// The largest pixel size from `request.pixelSize` down to `minPixelSize` at which no word is cut and
    /// the block fits `boxWidth` (unless it wraps) and `boxHeight` (0: no limit); `minPixelSize` when none.
    int FitPixelSize(const TextRequest& request, int boxWidth, int boxHeight, int minPixelSize);

    /// The font file fontconfig picks for a family and style ("" when none at all).
    static std::string FindFontFile(std::string_view family, FontStyle style);

    void EndFrame();
    size_t cachedTextures() const { return cache_.size(); }

private:
    struct Entry {
        TextImage image;
        std::unique_ptr<Picture> picture;
        std::uint64_t lastUsed = 0;
    };
    struct OpenFont;  // a font file open at one size; its type is known to TextRenderer.cpp alone
    /// nullptr when the family has no font or its file cannot be opened.
    OpenFont* Font(std::string_view family, FontStyle style, int pixelSize);

    bool pictures_;
    bool ttfReady_ = false;
    std::map<std::string, std::unique_ptr<OpenFont>, std::less<>> fonts_;  // "file|size"
    std::map<std::string, std::string, std::less<>> files_;                // "family|style" -> file
    std::map<std::string, Entry, std::less<>> cache_;
    std::uint64_t frame_ = 0;
};

}  // namespace lumeko

LUMEKO_ENUM_FIELD(lumeko::FontStyle, "Normal", "Bold", "Italic", "BoldAndItalic");
