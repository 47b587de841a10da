/*
 * Stores premultiplied pixels on disk as a 32-byte header followed by raw 32-bit words, and reads
 * them back. Name hashes the inputs of a rasterisation into a file name, so a changed input leads
 * to a different file instead of an old one having to be invalidated. Read hands pixels over once
 * header, length and checksum all agree. Write fills a temporary file, renames it into place, then
 * deletes older pictures beyond a byte budget.
 */
#include "platform/render/PictureFile.h"

#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/render/Sprite.h"

namespace lumeko::picture_file {

namespace {

// Bump when the pixels a sprite rasterises to change for a reason the key does not see (the conversion or
// the premultiplication in our own code).
constexpr std::uint32_t kRecipe = 1;
constexpr char kMagic[8] = {'L', 'M', 'K', 'P', 'I', 'C', 'T', '1'};

// Written and read as raw memory, so the field order and sizes are the file format. `reserved`
// takes the 4 bytes that would otherwise be padding before the 8-byte checksum: 8 + 4 * 4 + 8 =
// 32.
struct Header {
    char magic[8];
    std::uint32_t width, height;
    std::uint32_t flags;  // 1: opaque, 2: white
    std::uint32_t reserved;
    std::uint64_t checksum;
};
static_assert(sizeof(Header) == 32, "the header is written as it is in memory");

// Takes the running hash `h` and returns the next one, so several blocks can be chained into one
// key; their order counts.
std::uint64_t Fnv(std::uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// A word at a time: a screen of pixels is checked in about a millisecond.
std::uint64_t Checksum(const std::uint32_t* p, size_t n) {
    // The pixel count goes into the seed, so runs of zeros of different lengths start from
    // different values.
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    size_t i = 0;
    for (; i + 1 < n; i += 2) {
        const std::uint64_t w = std::uint64_t{p[i]} | std::uint64_t{p[i + 1]} << 32;
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        // A multiplication carries a changed bit only upwards; the shift brings the high bits back
        // down before the next word.
        h ^= h >> 29;
    }
    // An odd count leaves one pixel over: with 5, the loop takes 0-1 and 2-3 and stops at i = 4.
    if (i < n) h = (h ^ p[i]) * 0xFF51AFD7ED558CCDull;
    return h ^ (h >> 32);
}

}  // namespace

std::string Name(const SpriteData& sprite, int width, int height, int slice) {
    SDL_version image;
    // The macro gives the version compiled against, which serves as the fallback; the library
    // loaded at run time does the rasterising, so its version wins.
    SDL_IMAGE_VERSION(&image);
    if (const SDL_version* linked = IMG_Linked_Version()) image = *linked;
    std::uint64_t h = 1469598103934665603ull;
    h = Fnv(h, sprite.svg.data(), sprite.svg.size());
    // All parts are 32 bits wide, so the array has no padding bytes that could make equal inputs
    // hash differently.
    const std::uint32_t parts[] = {kRecipe,
                                   static_cast<std::uint32_t>(width),
                                   static_cast<std::uint32_t>(height),
                                   static_cast<std::uint32_t>(slice),
                                   image.major,
                                   image.minor,
                                   image.patch};
    h = Fnv(h, parts, sizeof parts);
    char name[40];
    // 16 hex digits and the extension take 20 characters. Write looks for this same extension when
    // it prunes the folder.
    std::snprintf(name, sizeof name, "%016llx.pic", static_cast<unsigned long long>(h));
    return name;
}

bool Read(const std::filesystem::path& file, int width, int height, Picture::Premultiplied& out) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return false;
    Header h{};
    // The size is compared before anything is allocated, and the allocation below uses the
    // caller's size, not the file's.
    bool ok = std::fread(&h, sizeof h, 1, f) == 1 && std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 &&
              h.width == static_cast<std::uint32_t>(width) && h.height == static_cast<std::uint32_t>(height);
    Bitmap pixels;
    if (ok) {
        pixels = Bitmap::Unset(width, height);
        const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
        // The end of the file must follow the last pixel: a 2 x 2 picture is accepted at exactly
        // 32 + 16 = 48 bytes.
        ok = pixels && std::fread(pixels.data(), sizeof(std::uint32_t), n, f) == n && std::fgetc(f) == EOF &&
             Checksum(pixels.data(), n) == h.checksum;
    }
    std::fclose(f);
    if (!ok) return false;
    // `out` is touched only from here on, so a failed read leaves the caller's value as it was.
    out.bitmap = std::move(pixels);
    out.opaque = (h.flags & 1) != 0;
    out.white = (h.flags & 2) != 0;
    return true;
}

void Write(const std::filesystem::path& file, const Picture::Premultiplied& pixels, std::uintmax_t keepBytes) {
    if (!pixels.bitmap) return;
    Write(file, pixels.bitmap.data(), pixels.bitmap.width(), pixels.bitmap.height(), pixels.opaque, pixels.white,
          keepBytes);
}

void Write(const std::filesystem::path& file, const std::uint32_t* pixels, int width, int height, bool opaque,
           bool white, std::uintmax_t keepBytes) {
    if (!pixels || width < 1 || height < 1) return;
    std::error_code ec;
    const std::filesystem::path folder = file.parent_path();
    std::filesystem::create_directories(folder, ec);
    if (ec) return;
    // Its own name for each writer, so that two games writing the same picture never mix their bytes.
    const std::filesystem::path part = file.string() + "." + std::to_string(::getpid()) + "-" +
                                       std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id())) +
                                       ".part";
    std::FILE* f = std::fopen(part.c_str(), "wb");
    if (!f) return;
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.width = static_cast<std::uint32_t>(width);
    h.height = static_cast<std::uint32_t>(height);
    h.flags = (opaque ? 1u : 0u) | (white ? 2u : 0u);
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    h.checksum = Checksum(pixels, n);
    bool ok = std::fwrite(&h, sizeof h, 1, f) == 1 && std::fwrite(pixels, sizeof(std::uint32_t), n, f) == n;
    // Closing flushes the buffered bytes, so a full disk may show only here. The call stands first
    // in the condition so that the file is closed even after a failed write.
    ok = std::fclose(f) == 0 && ok;
    // The part file lies in the same folder, so the rename stays on one file system and replaces
    // an older file of that name in one step.
    if (ok) std::filesystem::rename(part, file, ec);
    if (!ok || ec) {
        std::filesystem::remove(part, ec);
        return;
    }
    // The most recent stay, up to `keepBytes` in all: a window resized through many sizes must not fill the disk.
    struct Kept {
        std::filesystem::file_time_type time;
        std::uintmax_t size;
        std::filesystem::path path;
    };
    std::vector<Kept> files;
    // Part files end in another extension, so pictures that other writers are still writing are
    // passed over.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".pic")
            files.push_back({entry.last_write_time(ec), entry.file_size(ec), entry.path()});
    std::sort(files.begin(), files.end(), [](const Kept& a, const Kept& b) { return a.time > b.time; });
    std::uintmax_t total = 0;
    for (const Kept& k : files) {
        // Deleted files still count. With a budget of 100 and sizes 60, 30, 40, 5 from newest to
        // oldest, the totals run 60, 90, 130, 135: the last two go, though the 5 alone would have
        // fitted.
        total += k.size;
        if (total > keepBytes && k.path != file) std::filesystem::remove(k.path, ec);
    }
}

}  // namespace lumeko::picture_file
