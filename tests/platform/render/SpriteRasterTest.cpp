// A sprite's pixels depend on its file and its size alone: the rasteriser must not draw from memory it never
// wrote (it does for a stroke-dasharray stroke), or a picture changes from run to run with the heap.
#include <gtest/gtest.h>
#include <malloc.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/Sprite.h"

namespace lumeko::test {
namespace {

// Makes the memory the next allocations get hold `byte`-derived garbage: the allocator fills every block it
// hands out (with ~byte) and every block it takes back (with byte), and keeps the top of the heap, filled
// so, instead of returning it to the system. Small blocks cached per size escape both fillings: fill them
// by hand.
void FillFreeMemory(unsigned char byte) {
    mallopt(M_PERTURB, byte);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    std::vector<void*> blocks;
    blocks.reserve(8 * 64 + 1);
    for (size_t size = 16; size <= 1024; size += 16)
        for (int k = 0; k < 8; ++k) blocks.push_back(std::malloc(size));
    blocks.push_back(std::malloc(16 << 20));
    for (void* b : blocks)
        if (b) std::memset(b, byte, malloc_usable_size(b));
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
}

std::vector<std::uint32_t> Pixels(const SpriteData& sprite, int w, int h) {
    std::string error;
    Bitmap s = RasterizeSprite(sprite, w, h, error);
    EXPECT_TRUE(s) << error;
    return std::vector<std::uint32_t>(s.data(), s.data() + static_cast<size_t>(s.width()) * s.height());
}

TEST(SpriteRaster, EverySpriteOfTheContentDrawsTheSamePixelsWhateverTheFreeMemoryHeld) {
    std::vector<std::filesystem::path> files;
    for (const char* dir : {LUMEKO_CONTENT_DIR "/sprites", LUMEKO_DEVCONTENT_DIR "/sprites"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
            if (entry.path().extension() == ".svg") files.push_back(entry.path());
    ASSERT_GT(files.size(), 10u);
    std::sort(files.begin(), files.end());

    // The rasteriser flattens curves to its pixels, so which points a stroke has depends on the size: a few
    // sizes, stretched both ways as sprites on scaled objects are.
    const float kStretch[][2] = {{1, 1}, {1.2f, 0.9f}, {0.6f, 0.9f}, {0.8f, 2.2f}, {0.5f, 3}};
    std::vector<std::string> differing;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string error;
        auto sprite = Sprite::FromSvg(file.stem().string(), text.str(), error);
        ASSERT_TRUE(sprite) << error;
        const SpriteData& d = *sprite->data();
        float fit = std::min(1.f, 400 / std::max(d.width, d.height));
        for (const auto& [sx, sy] : kStretch) {
            int w = std::max(1, static_cast<int>(d.width * fit * sx));
            int h = std::max(1, static_cast<int>(d.height * fit * sy));
            FillFreeMemory(0x5A);
            auto first = Pixels(d, w, h);
            FillFreeMemory(0xC3);
            auto second = Pixels(d, w, h);
            if (first != second) differing.push_back(d.name + " at " + std::to_string(w) + "x" + std::to_string(h));
        }
    }
    mallopt(M_PERTURB, 0);
    EXPECT_TRUE(differing.empty()) << "pixels that changed with the free memory: "
                                   << ::testing::PrintToString(differing);
}

}  // namespace
}  // namespace lumeko::test
