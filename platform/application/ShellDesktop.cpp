// The desktop's reach outside the process: programs started from an argument list, SDL's clipboard and
// window. Built for the desktop only; ShellWeb.cpp is the browser's.
#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/application/Application.h"

extern char** environ;

namespace lumeko {

namespace {

bool VideoUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

std::optional<std::string> SpawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) return "no program to start";
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) return "cannot start " + argv[0] + ": " + std::strerror(rc);
    // Waits for this child only (a SIGCHLD handler would reap the children of others in the process too);
    // the thread touches nothing else and ends with the child.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {}
    }).detach();
    return std::nullopt;
}

ShellHooks ShellHooks::Desktop() {
    ShellHooks h;
    h.spawn = SpawnDetached;
    h.setClipboard = [](const std::string& text) { return VideoUp() && SDL_SetClipboardText(text.c_str()) == 0; };
    h.minimise = [] {
        if (!VideoUp()) return false;
        SDL_Window* w = SDL_GetKeyboardFocus();
        if (!w) w = SDL_GetMouseFocus();
        if (!w) w = SDL_GetWindowFromID(1);  // the game opens one window, and it is the first
        if (!w) return false;
        SDL_MinimizeWindow(w);
        return true;
    };
    return h;
}

ShellHooks ShellHooks::ForThisBuild() { return Desktop(); }

}  // namespace lumeko
