/*
 * Turns SVG text into sprites and draws them into bitmaps at a requested size. Load looks a file
 * up in a library shared by the whole program and, on a miss, reads it and hands the text to
 * FromSvg, where Parse takes size, pivot, scale and slice borders from the attributes of the root
 * element. The SVG text itself is kept, because RasterizeSprite later finds the root again and
 * rewrites its tag for the size wanted. Handles share one SpriteData, so a filter mode set through
 * one shows in the others.
 */
#include "platform/render/Sprite.h"
#include "platform/engine/ContentHints.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/SdlPixels.h"

namespace lumeko {

namespace {

// Starts at 1 because SpriteData's default id is 0, which so stays free for data that was not
// given an id here. A plain counter is enough on the main thread.
std::uint64_t nextSpriteId = 1;

// Every file is read once per run (unless a watch on the content forgets it).
std::map<std::filesystem::path, std::shared_ptr<SpriteData>>& Library() {
    // Built on the first call, so it is ready even when a sprite is loaded while other globals are
    // still being set up.
    static std::map<std::filesystem::path, std::shared_ptr<SpriteData>> library;
    return library;
}

// The positions refer to the exact text that was searched, so they must not be used on a changed
// copy.
struct RootTag {
    size_t begin = 0, end = 0;  // of "<svg ... >" in the text, end one past '>'
    std::vector<std::pair<std::string, std::string>> attributes;
};

// Finds the root element and reads its attributes; comments, the XML declaration and a doctype may come first.
std::optional<RootTag> FindRoot(const std::string& svg) {
    size_t at = 0;
    while ((at = svg.find('<', at)) != std::string::npos) {
        if (svg.compare(at, 4, "<!--") == 0) {
            // Continue from the end of the comment, so that an "<svg" written inside it is not
            // taken for the root.
            at = svg.find("-->", at);
            if (at == std::string::npos) return std::nullopt;
            continue;
        }
        if (svg.compare(at, 2, "<?") == 0 || svg.compare(at, 2, "<!") == 0) {
            // Step past this '<', or the search would find the same one again and never move on.
            ++at;
            continue;
        }
        // The first real element decides: a file whose root is something else is refused, even
        // with an <svg> further in.
        if (svg.compare(at, 4, "<svg") != 0) return std::nullopt;
        RootTag tag;
        tag.begin = at;
        size_t i = at + 4;
        while (i < svg.size()) {
            while (i < svg.size() && std::isspace(static_cast<unsigned char>(svg[i]))) ++i;
            if (i >= svg.size()) return std::nullopt;
            // A '/' ends the attributes as well, so a self-closing root is accepted. The end is
            // still placed after the '>'.
            if (svg[i] == '>' || svg[i] == '/') {
                size_t close = svg.find('>', i);
                if (close == std::string::npos) return std::nullopt;
                tag.end = close + 1;
                return tag;
            }
            size_t nameStart = i;
            while (i < svg.size() && svg[i] != '=' && !std::isspace(static_cast<unsigned char>(svg[i])) &&
                   svg[i] != '>')
                ++i;
            std::string name = svg.substr(nameStart, i - nameStart);
            while (i < svg.size() && std::isspace(static_cast<unsigned char>(svg[i]))) ++i;
            if (i >= svg.size() || svg[i] != '=') return std::nullopt;
            ++i;
            while (i < svg.size() && std::isspace(static_cast<unsigned char>(svg[i]))) ++i;
            if (i >= svg.size() || (svg[i] != '"' && svg[i] != '\'')) return std::nullopt;
            char quote = svg[i++];
            size_t valueEnd = svg.find(quote, i);
            if (valueEnd == std::string::npos) return std::nullopt;
            tag.attributes.emplace_back(std::move(name), svg.substr(i, valueEnd - i));
            i = valueEnd + 1;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// Gives the first match in document order, or nullptr when absent. The pointer reaches into `tag`
// and lasts only as long as it does.
const std::string* Attribute(const RootTag& tag, std::string_view name) {
    for (const auto& [n, v] : tag.attributes)
        if (n == name) return &v;
    return nullptr;
}

// Reads numbers separated by spaces or commas until something is not a number: "0 0 100,50" gives
// four values. Callers check how many came back to decide whether the text is usable.
std::vector<float> Numbers(const std::string& text) {
    std::vector<float> out;
    const char* p = text.c_str();
    while (*p) {
        while (*p == ' ' || *p == ',' || *p == '\t' || *p == '\n') ++p;
        if (!*p) break;
        char* end = nullptr;
        float v = std::strtof(p, &end);
        // "nan" and "inf" read as numbers too, and no size, scale or pivot can be one: the list ends there.
        if (end == p || !std::isfinite(v)) break;
        out.push_back(v);
        p = end;
    }
    return out;
}

// A length in user units; percentages and other units than px are not a size we can use.
std::optional<float> Length(const std::string* text) {
    if (!text) return std::nullopt;
    char* end = nullptr;
    float v = std::strtof(text->c_str(), &end);
    if (end == text->c_str() || !std::isfinite(v)) return std::nullopt;
    std::string unit(end);
    if (!unit.empty() && unit != "px") return std::nullopt;
    return v;
}

// Returns the reason for a refusal, or nothing on success. After a refusal `d` may be partly
// filled, so the caller must drop it.
std::optional<std::string> Parse(SpriteData& d) {
    auto root = FindRoot(d.svg);
    if (!root) return "not an SVG file (no <svg> root element)";
    auto w = Length(Attribute(*root, "width"));
    auto h = Length(Attribute(*root, "height"));
    // The view box fills in only the side that is missing: width="200" with viewBox="0 0 100 50"
    // gives 200 x 50. A width of "100%" counts as missing, since Length refuses it.
    if (const std::string* vb = Attribute(*root, "viewBox"); vb && (!w || !h)) {
        auto n = Numbers(*vb);
        if (n.size() == 4) {
            if (!w) w = n[2];
            if (!h) h = n[3];
        }
    }
    if (!w || !h || *w <= 0 || *h <= 0) return "the <svg> element needs a width and height in px, or a viewBox";
    d.width = *w;
    d.height = *h;
    if (const std::string* ppu = Attribute(*root, "data-ppu")) {
        auto n = Numbers(*ppu);
        // Sprite::size divides by this value, so zero must not get through.
        if (n.size() != 1 || n[0] <= 0) return "data-ppu must be one positive number";
        d.pixelsPerUnit = n[0];
    }
    if (const std::string* pivot = Attribute(*root, "data-pivot")) {
        auto n = Numbers(*pivot);
        if (n.size() != 2) return "data-pivot must be two numbers, x and y from the bottom-left";
        d.pivot = {n[0], n[1]};
    }
    if (const std::string* slice = Attribute(*root, "data-slice")) {
        auto n = Numbers(*slice);
        if (n.size() == 1) n = {n[0], n[0], n[0], n[0]};
        if (n.size() != 4) return "data-slice must be one number or four (left bottom right top)";
        // A negative border becomes 0, which Sprite::sliced reads as no border on that side.
        for (int i = 0; i < 4; ++i) d.slice[i] = std::max(0.f, n[static_cast<size_t>(i)]);
    }
    return std::nullopt;
}

}  // namespace

// The result is a reference, so an unset sprite needs a string that outlives the call.
const std::string& Sprite::name() const {
    static const std::string none;
    return data_ ? data_->name : none;
}

bool Sprite::sliced() const {
    return data_ && (data_->slice[0] > 0 || data_->slice[1] > 0 || data_->slice[2] > 0 || data_->slice[3] > 0);
}

std::optional<Sprite> Sprite::FromSvg(std::string name, std::string svg, std::string& error) {
    auto d = std::make_shared<SpriteData>();
    d->name = std::move(name);
    d->svg = std::move(svg);
    if (auto err = Parse(*d)) {
        error = "sprite \"" + d->name + "\": " + *err;
        return std::nullopt;
    }
    // Numbered only after parsing succeeded. Each call makes new data with a new id, so two
    // sprites made from the same text are not equal.
    d->id = nextSpriteId++;
    return Sprite(std::move(d));
}

// Drops only the library's share; handles elsewhere keep the old data alive. The path must be
// spelled as Content::Find returns it, since that is the key. The next Load builds data with a new
// id, unequal to the old sprite.
void Sprite::Forget(const std::filesystem::path& file) { Library().erase(file); }

// Only successes enter the library, so a missing or faulty file is tried afresh on the next call.
Sprite Sprite::Load(const Content& content, std::string_view name, std::string& error) {
    auto file = content.Find("sprites", name);
    if (!file || file->extension() != ".svg") {
        error =
            "no sprite \"" + std::string(name) + "\" in content/sprites" + DidYouMean(name, content.Names("sprites"));
        return {};
    }
    auto& library = Library();
    if (auto it = library.find(*file); it != library.end()) return Sprite(it->second);
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        error = "cannot read " + content.Display(*file);
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto made = FromSvg(std::string(name), text.str(), error);
    if (!made) {
        error = content.Display(*file) + ": " + error;
        return {};
    }
    auto data = made->data_;
    // Set here because FromSvg knows no path; sprites made from text at run time have an empty
    // one.
    data->file = *file;
    library[*file] = data;
    return Sprite(data);
}

Sprite Sprite::Find(std::string_view name) {
    std::string error;
    Sprite s = Load(Engine::Current().content(), name, error);
    if (!s) Log::Error(error);
    return s;
}

// Draws from a changed copy of the text in which only the root tag is replaced; the sprite's own
// text stays as it was.
Bitmap RasterizeSprite(const SpriteData& sprite, int width, int height, std::string& error) {
    auto root = FindRoot(sprite.svg);
    if (!root || width < 1 || height < 1) {
        error = "sprite \"" + sprite.name + "\": cannot rasterise";
        return {};
    }
    // The rasteriser keeps the aspect of the requested size only through the root element: restate the
    // size there, with a view box and no aspect preservation, so that any width and height draw exactly.
    std::string tag = "<svg";
    bool hasViewBox = false;
    for (const auto& [n, v] : root->attributes) {
        // These three are left out because they are written anew below, and an attribute may
        // appear only once in a tag.
        if (n == "width" || n == "height" || n == "preserveAspectRatio") continue;
        hasViewBox = hasViewBox || n == "viewBox";
        tag += " " + n + "=\"" + v + "\"";
    }
    // Without a view box the new size would only enlarge the canvas, not the drawing. A 200 x 50
    // picture gets a box of that size, which then stretches to the requested pixels.
    if (!hasViewBox)
        tag += " viewBox=\"0 0 " + std::to_string(sprite.width) + " " + std::to_string(sprite.height) + "\"";
    tag += " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\" preserveAspectRatio=\"none\"";
    // The character before the '>' tells whether the root closed itself, and the new tag must end
    // the same way to keep the document well formed.
    tag += sprite.svg[root->end - 2] == '/' ? "/>" : ">";
    std::string text = sprite.svg.substr(0, root->begin) + tag + sprite.svg.substr(root->end);
    // The stream reads `text` in place without copying it, so the string has to live until the
    // stream is closed.
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
    // The sized loader does not close the stream, so it is closed here whether or not loading
    // worked.
    if (rw) SDL_RWclose(rw);
    if (!s) {
        error = "sprite \"" + sprite.name + "\": " + IMG_GetError();
        return {};
    }
    Bitmap bitmap = sdl::ToBitmap(s);
    SDL_FreeSurface(s);
    if (!bitmap) error = "sprite \"" + sprite.name + "\": cannot convert its pixels";
    return bitmap;
}

// Reads from the content being loaded, not the current engine's, and returns the error instead of
// logging it. On an unknown name `out` ends up unset.
std::optional<std::string> FieldTraits<SpriteRef>::FromJson(const Json& j, SpriteRef& out, LoadContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
        out = {};
        return std::nullopt;
    }
    if (!j.is_string()) return "expected a sprite name (text) or null";
    std::string error;
    out = Sprite::Load(ctx.content(), j.get_ref<const std::string&>(), error);
    if (!out) return error;
    return std::nullopt;
}

}  // namespace lumeko
