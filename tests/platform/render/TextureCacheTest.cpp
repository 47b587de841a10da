// Pictures rasterised on helper threads are the very pixels of pictures rasterised on the main thread,
// whatever the threads' timing: every sprite of the content, plain and sliced, through a cache without
// helpers and through caches with several, asked for in different orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/TextureCache.h"

namespace lumeko::test {
namespace {

std::vector<Sprite> ContentSprites() {
    std::vector<std::filesystem::path> files;
    for (const char* dir : {LUMEKO_CONTENT_DIR "/sprites", LUMEKO_DEVCONTENT_DIR "/sprites"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
            if (entry.path().extension() == ".svg") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<Sprite> sprites;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string error;
        auto sprite = Sprite::FromSvg(file.stem().string(), text.str(), error);
        EXPECT_TRUE(sprite) << error;
        if (sprite) sprites.push_back(*sprite);
    }
    return sprites;
}

struct Request {
    Sprite sprite;
    int width, height;
    float sliceScale;  // 0: plain
};

// Every sprite at a small and a large size, stretched, and the sliced ones sliced too.
std::vector<Request> Requests(const std::vector<Sprite>& sprites) {
    std::vector<Request> out;
    for (const Sprite& s : sprites) {
        const Vec2 size = s.pixelSize();
        out.push_back(
            {s, std::max(1, static_cast<int>(size.x * 0.35f)), std::max(1, static_cast<int>(size.y * 0.5f)), 0});
        out.push_back({s, static_cast<int>(size.x * 1.1f), static_cast<int>(size.y * 0.9f), 0});
        if (s.sliced()) out.push_back({s, static_cast<int>(size.x * 1.8f), static_cast<int>(size.y * 0.8f), 1.25f});
    }
    return out;
}

struct Drawn {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    bool opaque = false, coverage = false;
    bool operator==(const Drawn&) const = default;
};

Drawn Read(const Picture* p) {
    Drawn d;
    if (!p || !p->image) return d;
    d.width = p->width;
    d.height = p->height;
    d.opaque = p->opaque;
    d.coverage = p->coverage;
    const auto* bits = reinterpret_cast<const std::uint8_t*>(pixman_image_get_data(p->image));
    const int stride = pixman_image_get_stride(p->image);
    for (int y = 0; y < p->height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(bits + y * stride);
        d.pixels.insert(d.pixels.end(), row, row + p->width);
    }
    return d;
}

// The pictures of `requests` through `cache`, asked for in the order `order` gives and read after Finish.
std::vector<Drawn> Rasterise(TextureCache& cache, const std::vector<Request>& requests,
                             const std::vector<size_t>& order) {
    std::vector<const Picture*> pictures(requests.size());
    for (size_t i : order) {
        const Request& r = requests[i];
        pictures[i] = r.sliceScale > 0 ? cache.GetSliced(r.sprite, r.width, r.height, r.sliceScale)
                                       : cache.Get(r.sprite, r.width, r.height);
        EXPECT_TRUE(pictures[i]) << r.sprite.name();
    }
    cache.Finish();
    std::vector<Drawn> out;
    for (const Picture* p : pictures) out.push_back(Read(p));
    return out;
}

std::uint64_t Hash(const Drawn& d) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    mix(static_cast<std::uint64_t>(d.width) << 32 | static_cast<std::uint32_t>(d.height));
    mix(static_cast<std::uint64_t>(d.opaque) << 1 | static_cast<std::uint64_t>(d.coverage));
    for (std::uint32_t p : d.pixels) mix(p);
    return h;
}

// Each picture's hash, through caches of `helpers` threads asked in both orders; in the order of requests.
std::vector<std::vector<std::uint64_t>> Runs(const std::vector<Request>& requests,
                                             const std::vector<unsigned>& helpers) {
    std::vector<size_t> forward(requests.size());
    for (size_t i = 0; i < forward.size(); ++i) forward[i] = i;
    std::vector<size_t> backward(forward.rbegin(), forward.rend());
    std::vector<std::vector<std::uint64_t>> out;
    for (unsigned n : helpers)
        for (const std::vector<size_t>* order : {&forward, &backward}) {
            TextureCache cache(n);
            std::vector<std::uint64_t> hashes;
            for (const Drawn& d : Rasterise(cache, requests, *order)) hashes.push_back(Hash(d));
            out.push_back(std::move(hashes));
        }
    return out;
}

// The helpers go first, as in the game, where they make the first pictures of the process.
TEST(TextureCache, PicturesFromHelperThreadsAreThePixelsOfTheMainThreadsInAnyOrder) {
    const std::vector<Request> requests = Requests(ContentSprites());
    ASSERT_GT(requests.size(), 100u);
    const std::vector<std::vector<std::uint64_t>> runs = Runs(requests, {6, 2});

    std::vector<size_t> forward(requests.size());
    for (size_t i = 0; i < forward.size(); ++i) forward[i] = i;
    TextureCache alone(0);
    const std::vector<Drawn> expected = Rasterise(alone, requests, forward);
    for (size_t i = 0; i < requests.size(); ++i) ASSERT_FALSE(expected[i].pixels.empty()) << requests[i].sprite.name();
    EXPECT_EQ(alone.rasterisations(), requests.size());

    const char* names[] = {"6 helpers", "6 helpers backward", "2 helpers", "2 helpers backward"};
    for (size_t r = 0; r < runs.size(); ++r) {
        std::vector<std::string> differing;
        for (size_t i = 0; i < requests.size(); ++i)
            if (runs[r][i] != Hash(expected[i]))
                differing.push_back(requests[i].sprite.name() + " at " + std::to_string(requests[i].width) + "x" +
                                    std::to_string(requests[i].height));
        EXPECT_TRUE(differing.empty()) << names[r] << ": " << ::testing::PrintToString(differing);
    }
}

TEST(TextureCache, APictureHasItsSizeAtOnceAndItsPixelsAfterFinish) {
    const std::vector<Sprite> sprites = ContentSprites();
    ASSERT_FALSE(sprites.empty());
    for (unsigned helpers : {0u, 2u}) {
        TextureCache cache(helpers);
        const Picture* p = cache.Get(sprites.front(), 37, 23);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->width, 37);
        EXPECT_EQ(p->height, 23);
        EXPECT_EQ(cache.Get(sprites.front(), 37, 23), p) << "asked again before Finish: the same picture";
        cache.Finish();
        EXPECT_TRUE(p->image) << helpers << " helpers";
        EXPECT_EQ(cache.rasterisations(), 1u);
    }
}

}  // namespace
}  // namespace lumeko::test
