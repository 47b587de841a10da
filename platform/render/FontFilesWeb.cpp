// Where a font family's file is in the browser: a page has no system fonts to search, so the build packs
// DejaVu Sans (the desktop's default family, so that text measures and wraps alike) in its data under
// fonts/. Another family falls back to it, with a line in the log. Web build only.
#include "platform/engine/Log.h"
#include "platform/render/TextRenderer.h"

namespace lumeko {

std::string TextRenderer::FindFontFile(std::string_view family, FontStyle style) {
    if (!family.empty() && family != "DejaVu Sans")
        Log::Info("fonts: \"" + std::string(family) + "\" is not in the web build; DejaVu Sans takes its place");
    // The content sets no italics; the download carries the two faces it uses, upright.
    const bool bold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
    return bold ? "/fonts/DejaVuSans-Bold.ttf" : "/fonts/DejaVuSans.ttf";
}

}  // namespace lumeko
