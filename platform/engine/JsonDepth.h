// How deep outside JSON may nest. Content, service settings and the files testers write are read by code
// that walks their structure; a file of a few hundred kilobytes could nest thousands of levels and run the
// stack out long before any real content would. Every reader of such a file checks this before parsing.
#pragma once

#include <string_view>

namespace lumeko {

/// Deepest nesting of arrays and objects an outside JSON file may have: far beyond any real content (the
/// game's own scenes nest under 20), far below what the stack takes.
inline constexpr int kMaxJsonDepth = 128;
/// The reason given when a file nests deeper.
inline constexpr const char* kJsonTooDeep = "nested deeper than 128 levels";

/// False when `text` nests arrays and objects deeper than `maxDepth`. Brackets inside strings do not count.
/// The text need not be valid JSON: the parser judges that afterwards, this only keeps it from recursing.
inline bool JsonDepthWithin(std::string_view text, int maxDepth = kMaxJsonDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace lumeko
