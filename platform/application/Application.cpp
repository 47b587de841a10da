/*
 * Passes the game's requests to the surrounding system: quitting, opening web addresses, sharing
 * text and minimising the window. One process-wide record holds the headless flag, the hooks that
 * do the work and what was asked for. Until Configure says otherwise the program counts as
 * headless, and requests are then logged instead of reaching the system. Hooks are optional, and
 * each use has a fallback when its hook is missing.
 */
#include "platform/application/Application.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#ifndef LUMEKO_VERSION
#error "the build passes LUMEKO_VERSION (the project's version)"
#endif

namespace lumeko {

namespace {

// The opened list holds only addresses recorded instead of being opened; a real opening is just
// logged.
struct State {
    bool headless = true;
    ShellHooks hooks;
    std::vector<std::string> opened;
    std::optional<ShareRequest> lastShare;
    std::optional<std::chrono::steady_clock::time_point> lastOpen;  // when an opener was last started
    Event<ShareRequest> shareRequested;
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
State& TheState() {
    static State state;
    return state;
}

}  // namespace

const std::string& Application::version() {
    static const std::string v = LUMEKO_VERSION;
    return v;
}

void Application::Quit(int code) {
    if (Engine* e = Engine::TryCurrent())
        e->Quit(code);
    else
        Log::Error("Application::Quit: no engine is running");
}

bool Application::IsOpenableUrl(const std::string& url) {
    if (url.size() > 2048) return false;
    std::string lower;
    for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t hostStart = 0;
    if (lower.starts_with("https://"))
        hostStart = 8;
    else if (lower.starts_with("http://"))
        hostStart = 7;
    else
        return false;
    // Printable ASCII only: no blanks, no control characters (a line break would split the argument when a
    // program down the line logs or re-parses it). Non-ASCII addresses must come percent-encoded.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f) return false;
    // The host part ends at the first slash, question mark or hash and still includes a port,
    // hence the colon allowed below; the square brackets are for IPv6 addresses. An "@" further
    // along, in the path, is fine.
    const size_t hostEnd = url.find_first_of("/?#", hostStart);
    const std::string host =
        url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    if (host.empty() || host.find('@') != std::string::npos) return false;  // no user part: it misleads readers
    return std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
    });
}

bool Application::OpenURL(const std::string& url) {
    State& s = TheState();
    if (!IsOpenableUrl(url)) {
        Log::Error("OpenURL: refused \"" + url.substr(0, 200) + "\": only http and https addresses are opened");
        return false;
    }
    if (s.headless || (!s.hooks.spawn && !s.hooks.openUrl)) {
        s.opened.push_back(url);
        Log::Info("OpenURL (headless, not opened): " + url);
        return true;
    }
    const auto now = s.hooks.now ? s.hooks.now() : std::chrono::steady_clock::now();
    // Repeated clicks start one opener. This applies to a different address too and still counts
    // as success. lastOpen is not moved here, so the wait runs from the last real start.
    if (s.lastOpen && now - *s.lastOpen < std::chrono::duration<double>(kOpenerStartSeconds)) {
        Log::Info("OpenURL: the last opener is still starting; not opened again: " + url);
        return true;
    }
    // openUrl is preferred when both hooks are set, and the headless test above guarantees at
    // least one. A value returned is the error text.
    if (auto err = s.hooks.openUrl ? s.hooks.openUrl(url) : s.hooks.spawn({"xdg-open", url})) {
        Log::Error("OpenURL: " + *err);
        return false;
    }
    // Set only after success, so a failed attempt can be repeated at once.
    s.lastOpen = now;
    Log::Info("OpenURL: " + url);
    return true;
}

void Application::Share(const std::string& title, const std::string& text) {
    State& s = TheState();
    const bool copied = !s.headless && s.hooks.setClipboard && s.hooks.setClipboard(text);
    Log::Info("share \"" + title + "\": " + (copied ? "copied to the clipboard" : "no clipboard"));
    // Stored before the event is raised, so handlers that ask for lastShare see this request. The
    // event is raised with or without a clipboard.
    s.lastShare = ShareRequest{title, text};
    s.shareRequested.Raise(nullptr, *s.lastShare);
}

void Application::MoveTaskToBack() {
    State& s = TheState();
    if (!s.headless && s.hooks.minimise && s.hooks.minimise()) {
        Log::Info("the game's window was minimised");
        return;
    }
    Log::Info("no window to send to the background");
}

// Starts with empty records, but subscribers of shareRequested stay connected.
void Application::Configure(bool headless, ShellHooks hooks) {
    State& s = TheState();
    s.headless = headless;
    s.hooks = std::move(hooks);
    s.opened.clear();
    s.lastShare.reset();
    s.lastOpen.reset();
}

bool Application::headless() { return TheState().headless; }
const std::vector<std::string>& Application::openedUrls() { return TheState().opened; }
const std::optional<ShareRequest>& Application::lastShare() { return TheState().lastShare; }
Event<ShareRequest>& Application::shareRequested() { return TheState().shareRequested; }

}  // namespace lumeko
