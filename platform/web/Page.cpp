#include "platform/web/Page.h"

#include <emscripten.h>

#include <cstdlib>
#include <utility>

namespace lumeko::web {

namespace {

std::function<void(const std::string&)>& MountReady() {
    static std::function<void(const std::string&)> ready;
    return ready;
}
std::function<void(bool, const std::string&)>& PersistedHandler() {
    static std::function<void(bool, const std::string&)> handler;
    return handler;
}
std::function<bool()>& Frame() {
    static std::function<bool()> frame;
    return frame;
}
std::function<void()>& BackHandler() {
    static std::function<void()> handler;
    return handler;
}

// IDBFS keeps the folder in memory and copies changed files to IndexedDB on syncfs(false). The page's own
// pagehide and visibilitychange listeners persist too: a phone may kill a hidden page without warning.
EM_JS(void, lumeko_mount, (const char* folder), {
    var path = UTF8ToString(folder);
    var web = Module.lumekoWeb = Module.lumekoWeb || {};
    web.folder = path;
    web.busy = false;
    web.again = false;
    try {
        FS.mkdirTree(path);
        // Without IndexedDB (a private window, a user's setting) IDBFS would abort the module.
        var idb = typeof indexedDB != "undefined" ? indexedDB : undefined;
        if (!idb) throw "this browser keeps no saved data for the page (no IndexedDB)";
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        web.broken = "cannot mount the browser's storage: " + e;
        Module.ccall("lumeko_web_mounted", null, ["string"], [web.broken]);
        return;
    }
    FS.syncfs(
        true, function(err) {
            if (err) web.broken = "the browser's storage cannot be read: " + (err.message || err.name || err);
            Module.ccall("lumeko_web_mounted", null, ["string"], [web.broken || ""]);
        });
    var hide = function() { Module.ccall("lumeko_web_persist", null, [], []); };
    window.addEventListener("pagehide", hide);
    document.addEventListener(
        "visibilitychange", function() {
            if (document.visibilityState == "hidden") hide();
        });
});

EM_JS(void, lumeko_sync, (), {
    var web = Module.lumekoWeb;
    if (!web) return;
    if (web.busy) {
        web.again = true;
        return;
    }
    var report = function(err) {
        var reason = "";
        if (web.broken)
            reason = web.broken;
        else if (err)
            reason = "the browser did not keep the saved data: " + (err.message || err.name || err);
        Module.ccall("lumeko_web_persisted", null, [ "number", "string" ], [ reason ? 0 : 1, reason ]);
    };
    if (web.broken) {
        report(null);
        return;
    }
    web.busy = true;
    try {
        FS.syncfs(
            false, function(err) {
                web.busy = false;
                report(err);
                if (web.again) {
                    web.again = false;
                    _lumeko_web_persist();
                }
            });
    } catch (e) {
        web.busy = false;
        report(e);
    }
});

// The game's page takes one history entry of its own: the back button pops it, the game hears a back
// press, and the entry is put back so that the next press is heard too. The game leaves by quitting.
EM_JS(void, lumeko_watch_back, (), {
    if (!window.history || !history.pushState) return;
    history.pushState({lumeko : 1}, "");
    window.addEventListener(
        "popstate", function() {
            history.pushState({lumeko : 1}, "");
            Module.ccall("lumeko_web_back", null, [], []);
        });
});

EM_JS(void, lumeko_mark, (const char* name), {
    if (window.performance && performance.mark) performance.mark(UTF8ToString(name));
});

EM_JS(char*, lumeko_page_arguments, (), {
    var out = [];
    var params = new URLSearchParams(window.location.search);
    params.forEach(function(value, key) {
        out.push("--" + key);
        if (value != "") out.push(value);
    });
    var text = out.join("\n");
    var size = lengthBytesUTF8(text) + 1;
    var p = _malloc(size);
    stringToUTF8(text, p, size);
    return p;
});

EM_JS(void, lumeko_show_ended, (), {
    if (Module.lumekoEnded) Module.lumekoEnded();
});

void FrameStep() {
    if (Frame() && !Frame()()) {
        emscripten_cancel_main_loop();
        Frame() = nullptr;
        ShowEnded();
    }
}

}  // namespace

void MountPersistentFolder(const std::string& folder, std::function<void(const std::string&)> ready) {
    MountReady() = std::move(ready);
    lumeko_mount(folder.c_str());
}

void Persist() { lumeko_sync(); }

void OnPersisted(std::function<void(bool, const std::string&)> handler) { PersistedHandler() = std::move(handler); }

void RunMainLoop(std::function<bool()> frame) {
    Frame() = std::move(frame);
    // 0: at the display's refresh (requestAnimationFrame); false: return now, the page keeps the loop.
    emscripten_set_main_loop(FrameStep, 0, false);
}

std::vector<std::string> PageArguments() {
    char* text = lumeko_page_arguments();
    std::vector<std::string> out;
    std::string all(text);
    std::free(text);
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        out.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

void Mark(const char* name) { lumeko_mark(name); }

void OnBack(std::function<void()> handler) {
    const bool first = !BackHandler();
    BackHandler() = std::move(handler);
    if (first) lumeko_watch_back();
}

void ShowEnded() { lumeko_show_ended(); }

}  // namespace lumeko::web

// The page's way back in: called from the JavaScript above.
extern "C" {

EMSCRIPTEN_KEEPALIVE void lumeko_web_mounted(const char* error) {
    if (auto ready = std::exchange(lumeko::web::MountReady(), nullptr)) ready(error ? error : "");
}

EMSCRIPTEN_KEEPALIVE void lumeko_web_persist() { lumeko::web::Persist(); }

EMSCRIPTEN_KEEPALIVE void lumeko_web_persisted(int ok, const char* reason) {
    if (lumeko::web::PersistedHandler()) lumeko::web::PersistedHandler()(ok != 0, reason ? reason : "");
}

EMSCRIPTEN_KEEPALIVE void lumeko_web_back() {
    if (lumeko::web::BackHandler()) lumeko::web::BackHandler()();
}

}  // extern "C"
