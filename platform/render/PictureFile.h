// Large pictures kept on disk between runs: a screen-sized backdrop costs tens of milliseconds to rasterise
// at every start, and reading its pixels back costs a few. A file holds one picture's premultiplied pixels,
// named by a key of everything the pixels depend on (the SVG text, the size, how it was composed, the
// rasteriser's version and this format's), with a checksum of the pixels: a file that does not match its
// name, its size or its checksum is not read, and the picture is made afresh. Any thread; files are written
// whole under another name and renamed, so a reader never sees half of one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/render/Picture.h"

namespace lumeko {

struct SpriteData;

namespace picture_file {

/// The file name of the sprite drawn at `width` x `height` (`slice`: the sliced scale in thousandths, 0 for
/// a plain picture).
std::string Name(const SpriteData& sprite, int width, int height, int slice);
/// The picture of `file` when it holds exactly `width` x `height` sound pixels; false otherwise.
bool Read(const std::filesystem::path& file, int width, int height, Picture::Premultiplied& out);
/// Writes `pixels` as `file` (its folder made when missing), then keeps the most recently written files of
/// the folder up to `keepBytes` in all (and `file` whatever its size). Failures leave the folder as it was,
/// without a word: it is only a cache.
void Write(const std::filesystem::path& file, const Picture::Premultiplied& pixels, std::uintmax_t keepBytes);
/// The same from a picture's own pixels (premultiplied, rows without gaps), which must stay while it runs.
void Write(const std::filesystem::path& file, const std::uint32_t* pixels, int width, int height, bool opaque,
           bool white, std::uintmax_t keepBytes);

}  // namespace picture_file
}  // namespace lumeko
