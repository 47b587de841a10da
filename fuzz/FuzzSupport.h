// What every fuzz target shares: a quiet log, a scratch folder of the process's own, and the engine
// with the game's component types that content loaders need.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace lumeko {
class Engine;
}

namespace lumeko::fuzz {

/// Turns off the log's echo: a rejected input logs a line, and printing a million of them would be all
/// the fuzzer does.
void Quiet();

/// A folder created on first use (in /dev/shm when there is one) and removed when the process ends.
const std::filesystem::path& ScratchDir();

/// Writes `text` to `file`, replacing what was there.
void WriteFile(const std::filesystem::path& file, const std::string& text);

/// The input as text.
inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

/// One engine for the whole run over the game's content (so that its templates, sprites and animations
/// resolve), with every component type of the game registered.
/// Loaders build detached trees that die with their result, so inputs do not leak state into each other
/// (templates are cached by the engine, which is what the game does too).
Engine& SharedEngine();

}  // namespace lumeko::fuzz
