// What turns a content error into one a designer can act on at once: the nearest known spelling of a
// mistyped name, and the line and column of a place in a JSON file.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>
#include "platform/engine/Content.h"

namespace lumeko {

/// The known name nearest to `wrong` (a typo, a slip of case), or "" when none is close enough to be meant.
std::string NearestName(std::string_view wrong, const std::vector<std::string>& known);
/// " (did you mean \"radius\"?)" for the nearest known name, or "".
std::string DidYouMean(std::string_view wrong, const std::vector<std::string>& known);

struct TextPosition {
    int line = 0;    // from 1; 0 when unknown
    int column = 0;  // from 1, in bytes
};
/// The line and column of a byte offset.
TextPosition PositionAt(std::string_view text, std::size_t offset);

/// Parses a content file's text. Malformed JSON is an error on `file` with the line and column where the
/// parser stopped and what it found there; so is text that nests deeper than any reader may walk.
std::optional<ContentError> ParseContentJson(const std::string& text, const std::string& file, nlohmann::json& out);

/// The byte offset of every value of well-formed JSON text, by JSON pointer ("/objects/0/components/1/radius");
/// for a member of an object, the offset of its key, which is where an editor should point.
std::map<std::string, std::size_t> JsonOffsets(std::string_view text);

}  // namespace lumeko
