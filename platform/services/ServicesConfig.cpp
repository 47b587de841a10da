#include "platform/services/ServicesConfig.h"

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

namespace lumeko {

using Json = nlohmann::json;

namespace {

// Longer than any delay a tester wants, short enough that a typo cannot hang a run for days.
constexpr double kMaxSeconds = 3600;
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

class Section {
public:
    Section(const Json& root, const char* name, std::vector<std::string>& warnings)
        : name_(name), warnings_(warnings) {
        if (!root.contains(name)) return;
        if (!root[name].is_object()) {
            Warn("", "expected an object");
            return;
        }
        json_ = &root[name];
    }

    void Seconds(const char* key, double& out) {
        const Json* v = Find(key);
        if (!v) return;
        if (!v->is_number() || v->get<double>() < 0 || v->get<double>() > kMaxSeconds)
            return Warn(key, "expected seconds between 0 and 3600");
        out = v->get<double>();
    }
    void Number(const char* key, double& out) {
        const Json* v = Find(key);
        if (!v) return;
        if (!v->is_number()) return Warn(key, "expected a number");
        out = v->get<double>();
    }
    void Flag(const char* key, bool& out) {
        const Json* v = Find(key);
        if (!v) return;
        if (!v->is_boolean()) return Warn(key, "expected true or false");
        out = v->get<bool>();
    }
    void Text(const char* key, std::string& out) {
        const Json* v = Find(key);
        if (!v) return;
        if (!v->is_string()) return Warn(key, "expected a text");
        out = v->get<std::string>();
    }
    /// A choice between named values: `choices` maps each accepted text to its value.
    template <class T>
    void Choice(const char* key, T& out, std::initializer_list<std::pair<const char*, T>> choices) {
        const Json* v = Find(key);
        if (!v) return;
        std::string all;
        for (const auto& [text, value] : choices) {
            if (v->is_string() && v->get_ref<const std::string&>() == text) {
                out = value;
                return;
            }
            all += (all.empty() ? "\"" : ", \"") + std::string(text) + "\"";
        }
        Warn(key, "expected one of " + all);
    }
    void Status(const char* key, DependencyStatus& out) {
        const Json* v = Find(key);
        if (!v) return;
        if (!v->is_string() || !ParseDependencyStatus(v->get<std::string>(), out))
            Warn(key, "expected \"available\" or a failure such as \"missing\", \"updateRequired\", \"disabled\"");
    }
    /// Warns about keys nobody read.
    void Finish(std::initializer_list<const char*> known) {
        if (!json_) return;
        for (const auto& [key, value] : json_->items()) {
            bool ok = false;
            for (const char* k : known) ok = ok || key == k;
            if (!ok) Warn(key.c_str(), "unknown key, ignored");
        }
    }

private:
    const Json* Find(const char* key) const { return json_ && json_->contains(key) ? &(*json_)[key] : nullptr; }
    void Warn(const char* key, const std::string& what) {
        std::string where = std::string("services.json: ") + name_ + (*key ? std::string(".") + key : "");
        warnings_.push_back(where + ": " + what);
    }

    const char* name_;
    std::vector<std::string>& warnings_;
    const Json* json_ = nullptr;
};

}  // namespace

ServicesConfig ServicesConfig::Parse(const std::string& text, std::vector<std::string>& warnings) {
    ServicesConfig c;
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        warnings.push_back("services.json: not a JSON object; the defaults are used");
        return c;
    }
    for (const auto& [key, value] : root.items())
        if (key != "cloud" && key != "push" && key != "ads" && key != "games")
            warnings.push_back("services.json: " + key + ": unknown section, ignored");

    Section cloud(root, "cloud", warnings);
    cloud.Status("dependencies", c.cloud.dependencies);
    cloud.Seconds("checkSeconds", c.cloud.checkSeconds);
    cloud.Flag("failToStart", c.cloud.failToStart);
    cloud.Finish({"dependencies", "checkSeconds", "failToStart"});

    Section push(root, "push", warnings);
    push.Seconds("pollSeconds", c.push.pollSeconds);
    push.Seconds("tokenSeconds", c.push.tokenSeconds);
    push.Finish({"pollSeconds", "tokenSeconds"});
    // A poll every frame is plenty; zero would spin.
    if (c.push.pollSeconds < 0.05) c.push.pollSeconds = 0.05;

    Section ads(root, "ads", warnings);
    ads.Choice("permissions", c.ads.permissionsGranted, {{"granted", true}, {"refused", false}});
    ads.Choice("load", c.ads.load, {{"fill", Ads::Load::Fill}, {"noFill", Ads::Load::NoFill}, {"error", Ads::Load::Error}});
    ads.Seconds("loadSeconds", c.ads.loadSeconds);
    ads.Choice("show", c.ads.showFails, {{"ok", false}, {"fail", true}});
    ads.Seconds("videoSeconds", c.ads.videoSeconds);
    ads.Number("rewardAmount", c.ads.rewardAmount);
    ads.Text("rewardName", c.ads.rewardName);
    ads.Finish({"permissions", "load", "loadSeconds", "show", "videoSeconds", "rewardAmount", "rewardName"});

    Section games(root, "games", warnings);
    games.Choice("signIn", c.games.signInSucceeds, {{"succeed", true}, {"fail", false}});
    games.Seconds("signInSeconds", c.games.signInSeconds);
    games.Choice("reports", c.games.reportsSucceed, {{"succeed", true}, {"fail", false}});
    games.Seconds("reportSeconds", c.games.reportSeconds);
    games.Finish({"signIn", "signInSeconds", "reports", "reportSeconds"});
    return c;
}

ServicesConfig ServicesConfig::Load(const std::filesystem::path& file, std::vector<std::string>& warnings) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) > kMaxFileBytes) {
        warnings.push_back("services.json: not a regular file of at most 1 MiB; the defaults are used");
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        warnings.push_back("services.json: cannot be read; the defaults are used");
        return {};
    }
    return Parse(text.str(), warnings);
}

}  // namespace lumeko
