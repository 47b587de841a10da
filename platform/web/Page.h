// The browser page the web build runs in: its main loop, its persistent storage, its address and its
// moments (start-up marks, the page being hidden, the back button). Web build only; the desktop's
// counterparts are the program's own loop, the file system and the window's events.
//
// Main thread only (a page has one).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace lumeko::web {

/// Mounts the browser's persistent storage (IndexedDB) at `folder` and reads what it holds into it; then
/// calls `ready` with "" or, when the browser refuses the storage, why (the folder then lives in memory
/// only, and Persist reports each attempt as failed).
void MountPersistentFolder(const std::string& folder, std::function<void(const std::string& error)> ready);

/// Writes the mounted folder's changes to the browser's storage, in the background. Calls made while a
/// write is under way are folded into one more write after it, so that the last change always lands.
void Persist();

/// Called after each write of Persist: ok, or why it failed (storage full, refused).
void OnPersisted(std::function<void(bool ok, const std::string& reason)> handler);

/// Runs `frame` at each of the display's refreshes until it returns false. Returns at once: the page owns
/// the loop.
void RunMainLoop(std::function<bool()> frame);

/// The arguments the page's address gives the game ("?scene=Home&fixed-step" gives "--scene", "Home",
/// "--fixed-step"), for the game's own command line.
std::vector<std::string> PageArguments();

/// Records a named moment of the start-up in the page's performance timeline.
void Mark(const char* name);

/// Called when the page's back button is pressed (the browser's history goes back over the game's page).
void OnBack(std::function<void()> handler);

/// The game ended (it asked to quit): the page says so and offers to start again.
void ShowEnded();

}  // namespace lumeko::web
