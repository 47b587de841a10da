/*
 * Turns the text of services.json into a ServicesConfig, starting from the defaults and
 * overwriting only the keys that are present. Each section of the file gets a Section reader, and
 * the readers share one error string: once it is set, later reads do nothing. Parsing yields
 * either a whole config or an error, never a partly read one. LoadServicesConfig wraps this for a
 * file and falls back to the defaults, with a message when the file exists but is refused.
 */
#include "platform/services/ServicesConfig.h"

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/JsonDepth.h"

namespace lumeko {

using Json = nlohmann::json;

namespace {

// Longer than any delay a tester wants, short enough that a typo cannot hang a run for days.
constexpr double kMaxSeconds = 3600;
// 1,048,576 bytes, tested before the file is read into memory.
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

// Reads one section; the first problem found is kept and the rest of the file is not looked at.
class Section {
public:
    // Keeps a pointer into root and a reference to the shared error, so both must outlive the
    // section. An absent section leaves json_ null, and the reads below then leave the defaults as
    // they were.
    Section(const Json& root, const char* name, std::string& error) : name_(name), error_(error) {
        if (!root.contains(name)) return;
        if (!root[name].is_object()) {
            Fail("", "expected an object");
            return;
        }
        json_ = &root[name];
    }

    // Both ends are allowed: 0 and 3600 pass, -1 and 3600.5 are refused. out is written only after
    // the checks, so a refused value does not touch it.
    void Seconds(const char* key, double& out) {
        const Json* v = Find(key);
        if (!v) return;
        if (!v->is_number() || v->get<double>() < 0 || v->get<double>() > kMaxSeconds)
            return Fail(key, "expected seconds between 0 and 3600");
        out = v->get<double>();
    }
    void Number(const char* key, double& out) {
        const Json* v = Find(key);
        if (!v) return;
        if (!v->is_number()) return Fail(key, "expected a number");
        out = v->get<double>();
    }
    void Flag(const char* key, bool& out) {
        const Json* v = Find(key);
        if (!v) return;
        if (!v->is_boolean()) return Fail(key, "expected true or false");
        out = v->get<bool>();
    }
    void Text(const char* key, std::string& out, size_t maxLength) {
        const Json* v = Find(key);
        if (!v) return;
        // The type test has to come first, since get_ref throws on a value that is not a string.
        if (!v->is_string() || v->get_ref<const std::string&>().size() > maxLength)
            return Fail(key, "expected a text of at most " + std::to_string(maxLength) + " characters");
        out = v->get<std::string>();
    }
    /// A choice between named values: `choices` maps each accepted text to its value.
    template <class T>
    void Choice(const char* key, T& out, std::initializer_list<std::pair<const char*, T>> choices) {
        const Json* v = Find(key);
        if (!v) return;
        std::string all;
        // Gathers the accepted texts while searching, so that a miss can list them: "full" for
        // load reports that one of "fill", "noFill", "error" was expected. A value that is not a
        // string ends there too.
        for (const auto& [text, value] : choices) {
            if (v->is_string() && v->get_ref<const std::string&>() == text) {
                out = value;
                return;
            }
            all += (all.empty() ? "\"" : ", \"") + std::string(text) + "\"";
        }
        Fail(key, "expected one of " + all);
    }
    void Status(const char* key, DependencyStatus& out) {
        const Json* v = Find(key);
        if (!v) return;
        if (!v->is_string() || !ParseDependencyStatus(v->get<std::string>(), out))
            Fail(key,
                 "expected \"available\" or a failure: \"missing\", \"disabled\", \"invalid\", "
                 "\"permission\", \"updateRequired\", \"updating\", \"other\"");
    }
    /// Refuses keys nobody reads: a misspelt key is a setting that silently does nothing.
    void Finish(std::initializer_list<const char*> known) {
        if (!json_ || !error_.empty()) return;
        for (const auto& [key, value] : json_->items()) {
            bool ok = false;
            for (const char* k : known) ok = ok || key == k;
            if (!ok) return Fail(key.c_str(), "unknown key (known: " + Join(known) + ")");
        }
    }

private:
    static std::string Join(std::initializer_list<const char*> names) {
        std::string all;
        for (const char* n : names) all += (all.empty() ? "" : ", ") + std::string(n);
        return all;
    }
    const Json* Find(const char* key) const {
        // Null tells the caller to keep the default; a set error gives null as well, which
        // silences the reads after the first problem. contains() guards the [], which on a const
        // object requires the key to exist. A key holding JSON null is found and so fails the type
        // test.
        return error_.empty() && json_ && json_->contains(key) ? &(*json_)[key] : nullptr;
    }
    void Fail(const char* key, const std::string& what) {
        if (!error_.empty()) return;
        // The key is echoed back clipped: it is the tester's own text, but a log line should stay a line.
        std::string k(key);
        if (k.size() > 40) k = k.substr(0, 40) + "...";
        // The cast matters where char is signed: without it the bytes of non-ASCII letters would
        // be negative and turn into '?'.
        for (char& ch : k)
            if (static_cast<unsigned char>(ch) < 0x20) ch = '?';
        // An empty key names the section alone, as in "services.json: ads: expected an object";
        // otherwise the path reads like ads.load.
        error_ = std::string("services.json: ") + name_ + (k.empty() ? "" : "." + k) + ": " + what;
    }

    const char* name_;
    std::string& error_;
    const Json* json_ = nullptr;
};

}  // namespace

ServicesConfigResult ParseServicesConfig(std::string_view text) {
    ServicesConfig c;
    std::string error;
    if (!JsonDepthWithin(text)) return {std::nullopt, std::string("services.json: ") + kJsonTooDeep};
    // The last argument turns exceptions off, so broken text comes back as a discarded value.
    Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object())
        return {std::nullopt, "services.json: not a JSON object (check for a missing comma or brace)"};
    for (const auto& [key, value] : root.items())
        if (key != "cloud" && key != "push" && key != "ads" && key != "games") {
            std::string k = key.size() > 40 ? key.substr(0, 40) + "..." : key;
            for (char& ch : k)
                if (static_cast<unsigned char>(ch) < 0x20) ch = '?';
            return {std::nullopt, "services.json: " + k + ": unknown section (known: cloud, push, ads, games)"};
        }

    Section cloud(root, "cloud", error);
    cloud.Status("dependencies", c.cloud.dependencies);
    cloud.Seconds("checkSeconds", c.cloud.checkSeconds);
    cloud.Flag("failToStart", c.cloud.failToStart);
    // This list must cover the keys read above: one that is read but left out here would be
    // refused as unknown.
    cloud.Finish({"dependencies", "checkSeconds", "failToStart"});

    Section push(root, "push", error);
    // 0 passes this check and is then raised to 0.05 below.
    push.Seconds("pollSeconds", c.push.pollSeconds);
    push.Seconds("tokenSeconds", c.push.tokenSeconds);
    push.Finish({"pollSeconds", "tokenSeconds"});
    // A poll every few frames is plenty; zero would spin the worker.
    if (c.push.pollSeconds < 0.05) c.push.pollSeconds = 0.05;

    Section ads(root, "ads", error);
    ads.Choice("permissions", c.ads.permissionsGranted, {{"granted", true}, {"refused", false}});
    ads.Choice("load", c.ads.load,
               {{"fill", ServicesConfig::Ads::Load::Fill},
                {"noFill", ServicesConfig::Ads::Load::NoFill},
                {"error", ServicesConfig::Ads::Load::Error}});
    ads.Seconds("loadSeconds", c.ads.loadSeconds);
    ads.Seconds("retrySeconds", c.ads.retrySeconds);
    // The target records failure, so "ok" maps to false.
    ads.Choice("show", c.ads.showFails, {{"ok", false}, {"fail", true}});
    ads.Seconds("videoSeconds", c.ads.videoSeconds);
    ads.Number("rewardAmount", c.ads.rewardAmount);
    ads.Text("rewardName", c.ads.rewardName, 64);
    ads.Finish(
        {"permissions", "load", "loadSeconds", "retrySeconds", "show", "videoSeconds", "rewardAmount", "rewardName"});
    // A retry every frame would flood the log with load failures.
    if (c.ads.retrySeconds < 1) c.ads.retrySeconds = 1;

    Section games(root, "games", error);
    games.Choice("signIn", c.games.signInSucceeds, {{"succeed", true}, {"fail", false}});
    games.Seconds("signInSeconds", c.games.signInSeconds);
    games.Choice("reports", c.games.reportsSucceed, {{"succeed", true}, {"fail", false}});
    games.Seconds("reportSeconds", c.games.reportSeconds);
    games.Finish({"signIn", "signInSeconds", "reports", "reportSeconds"});

    // One bad key discards the values read from good ones too.
    if (!error.empty()) return {std::nullopt, error};
    return {std::move(c), {}};
}

ServicesConfig LoadServicesConfig(const std::filesystem::path& file, std::string& message) {
    message.clear();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    // On failure file_size returns the largest value of its type, which is over the cap, so a size
    // that cannot be read is refused as well.
    if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) > kMaxFileBytes) {
        message = "services.json: not a regular file of at most 1 MiB; the defaults are used";
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Catches a file that could not be opened. An empty one gets past this and is refused by
    // ParseServicesConfig.
    if (!in) {
        message = "services.json: cannot be read; the defaults are used";
        return {};
    }
    ServicesConfigResult result = ParseServicesConfig(text.str());
    if (!result) {
        message = result.error + "; the defaults are used";
        return {};
    }
    return *result.config;
}

}  // namespace lumeko
