// The application as the game sees it: its version, quitting, opening a web address in the desktop's
// browser, the share sheet and sending the app to the background.
//
// There is no phone here, so the share sheet is a stand-in that works for real on a desktop: the text goes
// to the clipboard (when a window system is up) and `shareRequested` is raised for the presentation to show
// a short notice. Web addresses go to the desktop's opener as one argument of an argument list, never
// through a shell, and only http and https addresses are opened. Headless, nothing leaves the process:
// addresses are recorded and logged. Main thread only.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Event.h"

namespace lumeko {

/// What was shared: the sheet's title and the text.
struct ShareRequest {
    std::string title;
    std::string text;
};

/// The parts that reach outside the process; tests replace them.
struct ShellHooks {
    /// Starts a program from an argument list (argv[0] looked up in PATH) without waiting for it; an error
    /// message when it cannot be started.
    std::function<std::optional<std::string>(const std::vector<std::string>& argv)> spawn;
    /// Puts text on the clipboard; false when there is none.
    std::function<bool(const std::string& text)> setClipboard;
    /// Minimises the game's window; false when there is none.
    std::function<bool()> minimise;
    /// Opens a web address (already checked) where the target has its own way; unset: `spawn` starts the
    /// desktop's opener. An error message when it cannot.
    std::function<std::optional<std::string>(const std::string& url)> openUrl;
    /// The clock that spaces opens apart; unset: the steady clock.
    std::function<std::chrono::steady_clock::time_point()> now;

    /// The desktop's: posix_spawnp, SDL's clipboard and window (both only when SDL's video is up).
    static ShellHooks Desktop();
    /// The browser's (web build only): a new tab for addresses, the page's clipboard, no window to minimise.
    static ShellHooks Web();
    /// Those of the target this program was built for.
    static ShellHooks ForThisBuild();
};

class Application {
public:
    /// How long a desktop opener is given to bring the browser up before another open is started.
    static constexpr double kOpenerStartSeconds = 2.0;
    /// The version of the build ("0.1.0"), as the package reports it.
    static const std::string& version();
    /// Asks the engine to end the program after this frame.
    static void Quit(int code = 0);
    /// Opens an http or https address with the desktop's opener; false (and a log line) when the address is
    /// refused or the opener cannot be started. Headless it is recorded instead (see openedUrls). While an
    /// opener started less than kOpenerStartSeconds ago may still be bringing the browser up, a further
    /// call opens nothing (true, and a log line): a player pressing again and again gets one browser.
    static bool OpenURL(const std::string& url);
    /// The share sheet: the text goes to the clipboard and `shareRequested` is raised.
    static void Share(const std::string& title, const std::string& text);
    /// Sends the game to the background: minimises the window if there is one.
    static void MoveTaskToBack();

    /// How the program runs: headless keeps everything inside; `hooks` reach the desktop otherwise. Until
    /// the program calls this, the application is headless (tests and tools never open a browser).
    static void Configure(bool headless, ShellHooks hooks = ShellHooks::ForThisBuild());
    static bool headless();

    /// Addresses that OpenURL accepted while headless, in order.
    static const std::vector<std::string>& openedUrls();
    /// The last share, if any.
    static const std::optional<ShareRequest>& lastShare();
    /// Raised by Share, after the clipboard; the sender is null.
    static Event<ShareRequest>& shareRequested();

    /// Whether `url` is one OpenURL will open: http:// or https:// with a host, printable ASCII only, at
    /// most 2048 characters.
    static bool IsOpenableUrl(const std::string& url);
};

/// The desktop spawner on its own: posix_spawnp with `argv`, not waited for; a thread of its own reaps
/// each child as it ends, so that none is left a zombie.
std::optional<std::string> SpawnDetached(const std::vector<std::string>& argv);

}  // namespace lumeko
