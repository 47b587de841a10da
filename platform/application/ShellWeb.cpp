// The browser's reach outside the page: addresses open in a new tab (never in the game's own), the text of
// a share goes to the page's clipboard. A page cannot send itself to the background. Web build only.
#include <emscripten.h>

#include "platform/application/Application.h"

namespace lumeko {

namespace {

// noopener: the opened page gets no handle on the game's.
EM_JS(int, lumeko_open_tab, (const char* url), {
    try {
        window.open(UTF8ToString(url), "_blank", "noopener");  // null with noopener, opened or not
        return 1;
    } catch (e) {
        return 0;
    }
});

// The clipboard answers later and only after a gesture; a refusal shows in the browser's console.
EM_JS(int, lumeko_copy_text, (const char* text), {
    if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
    navigator.clipboard.writeText(UTF8ToString(text)).catch(function(e) { console.warn("clipboard: " + e); });
    return 1;
});

}  // namespace

ShellHooks ShellHooks::Web() {
    ShellHooks h;
    h.openUrl = [](const std::string& url) -> std::optional<std::string> {
        if (lumeko_open_tab(url.c_str())) return std::nullopt;
        return std::string("the browser refused to open a tab");
    };
    h.setClipboard = [](const std::string& text) { return lumeko_copy_text(text.c_str()) != 0; };
    h.minimise = [] { return false; };
    return h;
}

ShellHooks ShellHooks::ForThisBuild() { return Web(); }

}  // namespace lumeko
