/*
 * Sets up, once per process, the state that fuzz targets share. The log switch, the folder and the
 * engine are each made by the initialiser of a function-local static, so the first call does the
 * work and later calls reuse its result. SharedEngine quiets the log itself, so its callers need
 * no separate call to Quiet.
 */
#include "fuzz/FuzzSupport.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <system_error>

#include "app/GameTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#ifndef LUMEKO_FUZZ_CONTENT_DIR
#error "LUMEKO_FUZZ_CONTENT_DIR must name the game's content folder"
#endif

namespace lumeko::fuzz {

void Quiet() {
    static const bool once = [] {
        Log::SetEcho(false);
        return true;
    }();
    static_cast<void>(once);
}

const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        std::error_code ec;
        // With an error code, a failed check of /dev/shm reads as no folder instead of throwing.
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::string pattern = (base / "lumeko-fuzz-XXXXXX").string();
        // mkdtemp replaces the X's inside pattern itself, which is why pattern is returned below.
        if (!mkdtemp(pattern.data())) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchDir(), ignored);
        });
        return std::filesystem::path(pattern);
    }();
    return dir;
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

Engine& SharedEngine() {
    // Leaked on purpose: destroying it at exit would race libFuzzer's own exit path for nothing.
    static Engine* engine = [] {
        Quiet();
        // Before the engine is made, so that the types are known when it reads content.
        RegisterAllTypes();
        auto* e = new Engine(Engine::Options{LUMEKO_FUZZ_CONTENT_DIR, 1, LUMEKO_FUZZ_DEVCONTENT_DIR});
        if (e->contentError()) std::abort();
        return e;
    }();
    return *engine;
}

}  // namespace lumeko::fuzz
