// Automation scripts: any text parses into commands or gives "FILE:LINE: message", with every command the
// game's program adds (input, screenshots, services). A script of commands that touch no file and no
// window is also run for a few frames, so that argument checks and the commands agree.
#include <cstdlib>
#include <set>
#include <sstream>

#include "app/presentation/ScriptCommands.h"
#include "fuzz/FuzzSupport.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/engine/Engine.h"
#include "services/ServicesScriptCommands.h"

namespace {

// Commands that read or write files (dump, screenshots) or need a window's input pump are parsed but
// never run here.
bool OnlySafeCommands(const std::string& text) {
    static const std::set<std::string, std::less<>> safe = {"wait", "frames", "expect"};
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> words;
    while (std::getline(in, line)) {
        if (lumeko::ScriptRunner::Tokenize(line, words)) return false;
        if (!words.empty() && !words[0].starts_with("#") && !safe.count(words[0])) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lumeko::fuzz::Quiet();
    const std::string text = lumeko::fuzz::Text(data, size);
    lumeko::Engine engine;
    auto& runner = engine.AddSubsystem(std::make_unique<lumeko::ScriptRunner>(engine));
    lumeko::AddPresentationCommands(runner, lumeko::ScriptInput{});
    lumeko::AddGameServicesScriptCommands(runner);
    if (auto error = runner.Parse(text, "fuzz.txt")) {
        if (!error->starts_with("fuzz.txt:")) std::abort();
        return 0;
    }
    if (!OnlySafeCommands(text)) return 0;
    for (int frame = 0; frame < 8 && runner.status() == lumeko::ScriptRunner::Status::Running; ++frame)
        engine.Frame(1.0 / 60.0);
    if (runner.status() == lumeko::ScriptRunner::Status::Failed && !runner.failure().starts_with("fuzz.txt:"))
        std::abort();
    return 0;
}
