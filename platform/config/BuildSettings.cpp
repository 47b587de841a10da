/*
 * Builds a table of text settings from a JSON file or given values, with the environment laid over
 * it. Load checks the whole file before it hands the values to FromValues, whose constructor call
 * adds the overrides, so the environment cannot make up for a faulty file. The table does not
 * change after that. One instance can be installed with SetMain, which has to happen before Main
 * is called.
 */
#include "platform/config/BuildSettings.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <utility>

// The process environment: an array of "NAME=value" strings that ends with a null pointer.
extern char** environ;

namespace lumeko {

namespace {

std::unique_ptr<BuildSettings>& MainSlot() {
    static std::unique_ptr<BuildSettings> main;
    return main;
}

// nlohmann's parse messages end with the text read last ("; last read: '...'"), which may be part of a
// secret; keep what is wrong and where, drop that tail.
std::string ParseProblem(const nlohmann::json::parse_error& e) {
    std::string message = e.what();
    if (const auto tail = message.find("; last read"); tail != std::string::npos) message.resize(tail);
    if (const auto bracket = message.find("] ");
        message.rfind("[json.exception", 0) == 0 && bracket != std::string::npos) {
        message.erase(0, bracket + 2);
    }
    return message;
}

// A key as a message shows it: a file of any size must not make a line of that size.
std::string ShownKey(const std::string& key) {
    if (key.size() <= 60) return key;
    // Steps back over UTF-8 continuation bytes so that no character is split: if a two-byte one
    // fills bytes 59 and 60, the cut moves to 59.
    std::size_t end = 60;
    while (end > 0 && (static_cast<unsigned char>(key[end]) & 0xC0) == 0x80) --end;
    return key.substr(0, end) + "...";
}

}  // namespace

BuildSettings::BuildSettings(std::map<std::string, std::string> values) : values_(values.begin(), values.end()) {
    const std::size_t prefixLength = std::strlen(kEnvironmentPrefix);
    for (char** variable = environ; variable && *variable; ++variable) {
        const std::string_view entry(*variable);
        if (entry.compare(0, prefixLength, kEnvironmentPrefix) != 0) continue;
        const auto equals = entry.find('=');
        // Skips an entry with no name after the prefix. The prefix holds no "=", so the length
        // computed below cannot be negative.
        if (equals == std::string_view::npos || equals == prefixLength) continue;
        // "LUMEKO_SETTING_port=80" sets "port" to "80". Only the first "=" divides, so a value may
        // contain more, and an empty value still overrides the file's.
        values_.insert_or_assign(std::string(entry.substr(prefixLength, equals - prefixLength)),
                                 std::string(entry.substr(equals + 1)));
    }
}

BuildSettings::LoadResult BuildSettings::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {nullptr, file.string() + ": cannot be read"};
    std::ostringstream text;
    text << in.rdbuf();

    // The parser keeps the last of two equal keys without a word; a setting given twice is a mistake
    // (which of the two did the author mean?), so it is refused.
    std::set<std::string> keys;
    std::optional<std::string> twice;
    const nlohmann::json::parser_callback_t noteKeys = [&](int depth, nlohmann::json::parse_event_t event,
                                                           nlohmann::json& parsed) {
        // Depth 1 is the outermost object. Keys further in need no test, as a nested value is
        // refused below anyway. Only the first repeated key is kept for the message.
        if (event == nlohmann::json::parse_event_t::key && depth == 1 && !twice &&
            !keys.insert(parsed.get<std::string>()).second)
            twice = parsed.get<std::string>();
        return true;
    };
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text.str(), noteKeys);
    } catch (const nlohmann::json::parse_error& e) {
        return {nullptr, file.string() + ": not valid JSON: " + ParseProblem(e)};
    }
    // Has to precede the loop: items() also walks arrays, giving their indexes as keys.
    if (!json.is_object()) return {nullptr, file.string() + ": must be a JSON object of text values"};
    if (twice) return {nullptr, file.string() + ": the setting \"" + ShownKey(*twice) + "\" is given twice"};

    std::map<std::string, std::string> values;
    for (const auto& [key, value] : json.items()) {
        if (!value.is_string()) {
            // Names the key and the type only, since the value may be a secret.
            return {nullptr, file.string() + ": the value of \"" + ShownKey(key) + "\" must be a text, not " +
                                 value.type_name()};
        }
        values.emplace(key, value.get<std::string>());
    }
    return {FromValues(std::move(values)), {}};
}

std::unique_ptr<BuildSettings> BuildSettings::FromValues(std::map<std::string, std::string> values) {
    // The constructor is private, which make_unique could not call.
    return std::unique_ptr<BuildSettings>(new BuildSettings(std::move(values)));
}

// Returns a copy. A setting that is present but empty gives "", not nothing.
std::optional<std::string> BuildSettings::Get(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

// The reference lasts until the next SetMain, which destroys the settings it replaces.
const BuildSettings& BuildSettings::Main() {
    const BuildSettings* settings = MainSlot().get();
    if (!settings) {
        std::fprintf(stderr,
                     "BuildSettings::Main(): no build settings. Call BuildSettings::SetMain() with the result of "
                     "BuildSettings::Load(configDir / \"settings.json\") at start-up, or FromValues() in a test.\n");
        std::abort();
    }
    return *settings;
}

void BuildSettings::SetMain(std::unique_ptr<BuildSettings> settings) { MainSlot() = std::move(settings); }

bool BuildSettings::HasMain() { return MainSlot() != nullptr; }

}  // namespace lumeko
