// The shape of an analytics or attribution event's parameters as the services receive them.
//
// Order matters: the analytics service keeps the parameters as an ordered array, so a parameter map is an
// ordered list of (name, value). A value may be absent (std::nullopt), which the services record as a null,
// distinct from the empty text.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lumeko {

/// Name -> value in the order the caller added them. Names are not required to be unique.
using EventValueMap = std::vector<std::pair<std::string, std::optional<std::string>>>;

/// One entry of the analytics service's parameter array.
struct AnalyticsParameter {
    std::string name;
    std::optional<std::string> value;

    friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

}  // namespace lumeko
