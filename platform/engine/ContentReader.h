// ContentReader: what every parser of a content file shares. The first error wins and names the file and the
// field ("curves[2].keys"), so that a bad file is reported once, where it went wrong.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>
#include "platform/engine/Content.h"
#include "platform/engine/ContentHints.h"

namespace lumeko {

struct ContentReader {
    using Json = nlohmann::json;

    const std::string& file;
    std::optional<ContentError> error;

    /// Records the error (unless one is already recorded) and answers false, so parsers can `return Fail(..)`.
    bool Fail(const std::string& field, std::string message) {
        if (!error) error = ContentError{file, "", field, std::move(message)};
        return false;
    }

    /// False, with an "unknown key" error on `field.key`, when `j` has a key outside `keys`.
    bool OnlyKeys(const Json& j, const std::string& field, std::initializer_list<std::string_view> keys) {
        for (const auto& [key, value] : j.items()) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
                Fail(field.empty() ? key : field + "." + key, "unknown key");
                if (error && error->suggestion.empty())
                    error->suggestion = NearestName(key, std::vector<std::string>(keys.begin(), keys.end()));
                return false;
            }
        }
        return true;
    }
};

}  // namespace lumeko
