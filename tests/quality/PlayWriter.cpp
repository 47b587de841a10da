// The real game program with one extra component, SaveWriter, that writes a plain and a secure entry every
// frame through the game's own store and SecurePrefs, and prints "wrote KEY VALUE" once each write has
// returned. The crash test kills it at random moments of a scripted session.
//   lumeko_play_writer RUN [lumeko options...]
// Values grow with every write (RUN * 1,000,000 + write number), so after a kill the store must hold the
// last value printed for each key, or a newer one.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/App.h"
#include "core/SecurePrefs.h"
#include "platform/config/BuildSettings.h"
#include "platform/engine/Component.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/store/SettingsStore.h"

namespace {

long gBase = 0;

class SaveWriter : public lumeko::Component {
protected:
    void Start() override { pass_ = lumeko::BuildSettings::Main().Get("securePrefsPass").value_or(""); }

    void Update() override {
        // Keys repeat, as the game's do, so most writes replace an entry.
        const long value = gBase + count_;
        const std::string plain = "play.i" + std::to_string(count_ % 7);
        if (!lumeko::SettingsStore::Main().SetInt(plain, static_cast<int>(value))) std::exit(3);
        Report(plain, value);
        const std::string secure = "play.s" + std::to_string(count_ % 5);
        lumeko::SecurePrefs::SetString(secure, std::to_string(value), pass_);
        Report(secure, value);
        ++count_;
    }

private:
    static void Report(const std::string& key, long value) {
        std::printf("wrote %s %ld\n", key.c_str(), value);
        std::fflush(stdout);
    }

    std::string pass_;
    long count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s RUN [lumeko options...]\n", argv[0]);
        return 2;
    }
    gBase = std::atol(argv[1]) * 1000000L;
    std::vector<char*> rest = {argv[0]};
    for (int i = 2; i < argc; ++i) rest.push_back(argv[i]);
    rest.push_back(nullptr);

    lumeko::TypeRegistry::Global().Add<SaveWriter>("SaveWriter");
    int exitCode = 0;
    auto options = lumeko::ParseCommandLine(static_cast<int>(rest.size()) - 1, rest.data(), exitCode);
    if (!options) return exitCode;
    lumeko::App app(std::move(*options));
    if (auto stop = app.Start()) return *stop;
    while (app.Frame()) {}
    return app.exitCode();
}
