// The game as a browser page's module. The page owns the loop: main() mounts the saved data's folder on
// the browser's storage and returns; once the folder is read the game starts and the page calls one frame
// per display refresh. Saved data goes to the browser's storage after every committed write and when the
// page is hidden. The page's address may choose a few options (scene, seed, fixed-step, debug-physics).
//
// The functions at the end let the page's tests and benchmark read the game (its scene, where an element
// is on the canvas, a text, a saved entry, a screenshot in the module's memory file system), as the
// desktop's automation scripts do; they change nothing.
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/presentation/ScriptCommands.h"
#include "core/SecurePrefs.h"
#include "platform/config/BuildSettings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/web/Page.h"

extern "C" void lumeko_keep_dyncall();  // library.js

namespace {

constexpr const char* kDataFolder = "/data";

std::unique_ptr<lumeko::App>& TheApp() {
    static std::unique_ptr<lumeko::App> app;
    return app;
}

// Only these options may come from an address: a link must not point the game at another data folder,
// a script or a file to write.
std::vector<std::string> AllowedPageArguments() {
    static const std::set<std::string> takesValue = {"--scene", "--seed"};
    static const std::set<std::string> flags = {"--fixed-step", "--debug-physics"};
    const std::vector<std::string> given = lumeko::web::PageArguments();
    std::vector<std::string> out;
    for (size_t i = 0; i < given.size(); ++i) {
        if (flags.count(given[i])) {
            out.push_back(given[i]);
        } else if (takesValue.count(given[i]) && i + 1 < given.size() && !given[i + 1].starts_with("--")) {
            out.push_back(given[i]);
            out.push_back(given[++i]);
        } else if (given[i].starts_with("--")) {
            lumeko::Log::Info("page: the address option " + given[i] + " is not one the page takes");
        }
    }
    return out;
}

void PressBack() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        e.key.keysym.sym = SDLK_AC_BACK;
        SDL_PushEvent(&e);
    }
}

void Start(const std::string& storageError) {
    lumeko::web::Mark("lumeko-storage-read");
    std::vector<std::string> args = {"lumeko",   "--data-dir", kDataFolder, "--content",
                                     "/content", "--config",   "/config"};
    for (std::string& a : AllowedPageArguments()) args.push_back(std::move(a));
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    int exitCode = 0;
    auto options = lumeko::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), exitCode);
    if (!options) {
        lumeko::web::ShowEnded();
        return;
    }
    TheApp() = std::make_unique<lumeko::App>(std::move(*options));
    if (TheApp()->Start()) {
        lumeko::web::ShowEnded();
        return;
    }
    lumeko::SettingsStore& store = lumeko::SettingsStore::Main();
    store.OnCommitted([] { lumeko::web::Persist(); });
    lumeko::web::OnPersisted([](bool ok, const std::string& reason) {
        if (lumeko::SettingsStore::HasMain()) lumeko::SettingsStore::Main().ReportKept(ok, reason);
    });
    // What the first read created (a fresh store) is kept at once.
    lumeko::web::Persist();
    if (!storageError.empty()) store.ReportKept(false, storageError);
    lumeko::web::OnBack(PressBack);
    lumeko::web::RunMainLoop([] {
        static bool first = true;
        const bool more = TheApp()->Frame();
        if (first) {
            first = false;
            lumeko::web::Mark("lumeko-first-frame");
        }
        return more;
    });
}

lumeko::GameObject* FindActive(const char* path) {
    if (!TheApp() || !path) return nullptr;
    lumeko::GameObject* g = TheApp()->engine().FindPath(path);
    return g && !g->destroyRequested() && g->activeInHierarchy() ? g : nullptr;
}

const char* Keep(std::string text) {
    static std::string kept;
    kept = std::move(text);
    return kept.c_str();
}

}  // namespace

int main() {
    lumeko_keep_dyncall();
    lumeko::web::Mark("lumeko-main");
    lumeko::web::MountPersistentFolder(kDataFolder, Start);
    return 0;
}

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* lumeko_scene() { return Keep(TheApp() ? TheApp()->engine().activeSceneName() : ""); }

/// The centre of an active object on the canvas (a UI element's rectangle, a world object through the
/// camera), in canvas pixels from the top-left corner, into out[0] and out[1]; 0 when there is none.
EMSCRIPTEN_KEEPALIVE int lumeko_locate(const char* path, float* out) {
    lumeko::GameObject* g = FindActive(path);
    lumeko::Vec2 c;
    if (!g || !lumeko::ScreenCentreOf(*g, c)) return 0;
    const lumeko::ScreenRect area = lumeko::Screen::area();
    out[0] = static_cast<float>(area.x) + c.x;
    out[1] = static_cast<float>(area.y + area.height) - c.y;
    return 1;
}

/// An active UI element's rectangle on the canvas (left, top, width, height in canvas pixels from the
/// top-left corner) into out[0..3]; 0 when there is no such element.
EMSCRIPTEN_KEEPALIVE int lumeko_rect(const char* path, float* out) {
    lumeko::GameObject* g = FindActive(path);
    auto* rt = g ? g->GetComponent<lumeko::RectTransform>() : nullptr;
    if (!rt) return 0;
    lumeko::Canvas::ForceUpdateCanvases();
    const lumeko::Bounds b = rt->ScreenBounds();
    const lumeko::ScreenRect area = lumeko::Screen::area();
    out[0] = static_cast<float>(area.x) + b.min.x;
    out[1] = static_cast<float>(area.y + area.height) - b.max.y;
    out[2] = b.max.x - b.min.x;
    out[3] = b.max.y - b.min.y;
    return 1;
}

/// The text of an active element's Text component; "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* lumeko_text(const char* path) {
    lumeko::GameObject* g = FindActive(path);
    auto* text = g ? g->GetComponent<lumeko::Text>() : nullptr;
    return Keep(text ? text->text : "");
}

EMSCRIPTEN_KEEPALIVE int lumeko_active(const char* path) { return FindActive(path) ? 1 : 0; }

/// A secure entry of the saved data, decrypted.
EMSCRIPTEN_KEEPALIVE const char* lumeko_secure(const char* key) {
    if (!TheApp() || !key || !lumeko::SettingsStore::HasMain()) return Keep("");
    const std::string pass = lumeko::BuildSettings::Main().Get("securePrefsPass").value_or("");
    return Keep(lumeko::SecurePrefs::GetString(key, "", pass));
}

/// An int entry of the saved data (`fallback` when absent).
EMSCRIPTEN_KEEPALIVE int lumeko_int(const char* key, int fallback) {
    if (!key || !lumeko::SettingsStore::HasMain()) return fallback;
    return lumeko::SettingsStore::Main().GetInt(key, fallback);
}

/// A PNG of the screen at `file` in the module's memory file system (under /tmp); 1 when written.
EMSCRIPTEN_KEEPALIVE int lumeko_screenshot(const char* file) {
    const std::string name = file ? file : "";
    if (!name.starts_with("/tmp/") || name.find("..") != std::string::npos) return 0;
    std::string error;
    if (!lumeko::Presentation().screenshot || !lumeko::Presentation().screenshot(name, error)) {
        lumeko::Log::Error("screenshot: " + error);
        return 0;
    }
    return 1;
}

/// The benchmark page's measure: runs `frames` frames of the game at once (the page's loop waits), each
/// drawing all of the screen when `whole` is set, and writes the median and the mean milliseconds of a
/// frame into out[0] and out[1].
EMSCRIPTEN_KEEPALIVE void lumeko_bench_frames(int frames, int whole, double* out) {
    out[0] = out[1] = 0;
    if (!TheApp() || frames < 1) return;
    auto* render = TheApp()->engine().GetSubsystem<lumeko::RenderSystem>();
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) {
        if (whole && render) render->Invalidate();
        const double start = emscripten_get_now();
        TheApp()->Frame();
        ms.push_back(emscripten_get_now() - start);
    }
    double sum = 0;
    for (double m : ms) sum += m;
    std::sort(ms.begin(), ms.end());
    out[0] = ms[ms.size() / 2];
    out[1] = sum / static_cast<double>(ms.size());
}

/// What the frames above are held against: copying a screen of width x height 32-bit pixels, `times`
/// times; the median milliseconds of one copy.
EMSCRIPTEN_KEEPALIVE double lumeko_bench_copy(int width, int height, int times) {
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    std::vector<unsigned char> from(bytes, 1), to(bytes);
    std::vector<double> ms;
    for (int i = 0; i < times; ++i) {
        from[static_cast<size_t>(i) % bytes] = static_cast<unsigned char>(i);  // no copy the compiler may skip
        const double start = emscripten_get_now();
        std::memcpy(to.data(), from.data(), bytes);
        ms.push_back(emscripten_get_now() - start);
    }
    volatile unsigned char sink = to[bytes / 2];
    static_cast<void>(sink);
    std::sort(ms.begin(), ms.end());
    return ms.empty() ? 0 : ms[ms.size() / 2];
}

}  // extern "C"
