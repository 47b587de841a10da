// Where a font family's file is on the desktop: the system's fonts, found through fontconfig. Built for the
// desktop only; FontFilesWeb.cpp is the browser's.
#include <fontconfig/fontconfig.h>

#include "platform/render/TextRenderer.h"

namespace lumeko {

std::string TextRenderer::FindFontFile(std::string_view family, FontStyle style) {
    if (!FcInit()) return {};
    // The pattern is built field by field, never parsed from the name, so content can only name a family.
    FcPattern* pattern = FcPatternCreate();
    std::string name(family.empty() ? "DejaVu Sans" : family);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    bool bold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
    bool italic = style == FontStyle::Italic || style == FontStyle::BoldAndItalic;
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
        file = reinterpret_cast<const char*>(path);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

}  // namespace lumeko
