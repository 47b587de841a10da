// Pictures rasterised on helper threads are the very pixels of pictures rasterised on the main thread,
// whatever the threads' timing: every sprite of the content, plain and sliced, through a cache without
// helpers and through caches with several, asked for in different orders.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/PictureFile.h"
#include "platform/render/TextureCache.h"

namespace lumeko::test {
namespace {

// Loads the SVG sprites of both content folders, subfolders included. A file that does not parse
// fails the test but is left out of the list, so the callers get usable sprites only.
std::vector<Sprite> ContentSprites() {
    std::vector<std::filesystem::path> files;
    for (const char* dir : {LUMEKO_CONTENT_DIR "/sprites", LUMEKO_DEVCONTENT_DIR "/sprites"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
            if (entry.path().extension() == ".svg") files.push_back(entry.path());
    // Directory iteration has no defined order; sorting makes the request indices, and the sprite
    // that front() gives, repeatable.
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

// One picture to ask a cache for. Rasterise sends a sliceScale above 0 to GetSliced and 0 to Get.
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
        // Different factors for the two sides stretch the picture: 100 by 100 becomes 35 by 50.
        // The cast rounds down, so a side of 2 would give 0.7 and then 0; max keeps it at one
        // pixel.
        out.push_back(
            {s, std::max(1, static_cast<int>(size.x * 0.35f)), std::max(1, static_cast<int>(size.y * 0.5f)), 0});
        out.push_back({s, static_cast<int>(size.x * 1.1f), static_cast<int>(size.y * 0.9f), 0});
        // Wider and lower than the source, 180 by 80 for a 100 by 100 sprite, so the two
        // directions stretch differently.
        if (s.sliced()) out.push_back({s, static_cast<int>(size.x * 1.8f), static_cast<int>(size.y * 0.8f), 1.25f});
    }
    return out;
}

// A copy of a picture that outlives its cache. Equality covers the size and both flags as well as
// the pixels; a default one stands for a picture that was not there.
struct Drawn {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    bool opaque = false, coverage = false;
    bool operator==(const Drawn&) const = default;
};

// Call it after Finish and while the cache still lives: before Finish a picture may have no image
// yet, which reads as an empty Drawn.
Drawn Read(const Picture* p) {
    Drawn d;
    if (!p || !p->image) return d;
    d.width = p->width;
    d.height = p->height;
    d.opaque = p->opaque;
    d.coverage = p->coverage;
    // pixman gives its data as 32-bit words but its stride in bytes. The byte pointer makes y *
    // stride land on the start of row y; on the word pointer it would go four times too far.
    const auto* bits = reinterpret_cast<const std::uint8_t*>(pixman_image_get_data(p->image));
    const int stride = pixman_image_get_stride(p->image);
    for (int y = 0; y < p->height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(bits + y * stride);
        // Copies the width only, so padding at a row's end can't make two equal pictures differ.
        d.pixels.insert(d.pixels.end(), row, row + p->width);
    }
    return d;
}

// The pictures of `requests` through `cache`, asked for in the order `order` gives and read after Finish.
std::vector<Drawn> Rasterise(TextureCache& cache, const std::vector<Request>& requests,
                             const std::vector<size_t>& order) {
    // Filled by request index, not by the order of asking, so the results of a forward and a
    // backward run line up.
    std::vector<const Picture*> pictures(requests.size());
    for (size_t i : order) {
        const Request& r = requests[i];
        pictures[i] = r.sliceScale > 0 ? cache.GetSliced(r.sprite, r.width, r.height, r.sliceScale)
                                       : cache.Get(r.sprite, r.width, r.height);
        EXPECT_TRUE(pictures[i]) << r.sprite.name();
    }
    // The pictures are asked for in one go and finished together, which lets several be in work at
    // once when there are helpers.
    cache.Finish();
    std::vector<Drawn> out;
    // The pixels are copied here because the pictures belong to the cache, which the caller may
    // drop next.
    for (const Picture* p : pictures) out.push_back(Read(p));
    return out;
}

// Condenses a picture to one number, so the runs can be kept without their pixels. Each value is
// mixed by xor and then a multiplication, so the order of the pixels counts. Equal pictures give
// equal hashes.
std::uint64_t Hash(const Drawn& d) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    // Width in the upper half and height in the lower, so 37 by 23 and 23 by 37 differ. The cast
    // to 32 bits keeps the height out of the upper half.
    mix(static_cast<std::uint64_t>(d.width) << 32 | static_cast<std::uint32_t>(d.height));
    // Two bits: opaque alone gives 2, coverage alone 1, both 3.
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
    // Two results for each helper count, forward and then backward. The names in the test below
    // follow this order.
    for (unsigned n : helpers)
        for (const std::vector<size_t>* order : {&forward, &backward}) {
            // A new cache for each run, so no picture is taken over from the run before.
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
    // Must stay ahead of the cache without helpers below, or the main thread would have made the
    // process's first pictures.
    const std::vector<std::vector<std::uint64_t>> runs = Runs(requests, {6, 2});

    std::vector<size_t> forward(requests.size());
    for (size_t i = 0; i < forward.size(); ++i) forward[i] = i;
    TextureCache alone(0);
    const std::vector<Drawn> expected = Rasterise(alone, requests, forward);
    // Two missing pictures would compare as equal, so the expected ones are first shown to have
    // pixels.
    for (size_t i = 0; i < requests.size(); ++i) ASSERT_FALSE(expected[i].pixels.empty()) << requests[i].sprite.name();
    // One rasterisation for each request also means that no two requests share a picture.
    EXPECT_EQ(alone.rasterisations(), requests.size());

    // One name for each run: {6, 2} in two orders makes four. Another helper count in the call
    // above needs two more names here.
    const char* names[] = {"6 helpers", "6 helpers backward", "2 helpers", "2 helpers backward"};
    for (size_t r = 0; r < runs.size(); ++r) {
        std::vector<std::string> differing;
        // Collects the differing pictures of a run before failing, so one message names them
        // together.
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
    // Without helpers and with them, since the size has to be known at once in both cases.
    for (unsigned helpers : {0u, 2u}) {
        TextureCache cache(helpers);
        const Picture* p = cache.Get(sprites.front(), 37, 23);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->width, 37);
        EXPECT_EQ(p->height, 23);
        // The same pointer, so a second request before Finish joins the first; the count of 1
        // below confirms that it was not drawn twice.
        EXPECT_EQ(cache.Get(sprites.front(), 37, 23), p) << "asked again before Finish: the same picture";
        cache.Finish();
        EXPECT_TRUE(p->image) << helpers << " helpers";
        EXPECT_EQ(cache.rasterisations(), 1u);
    }
}

// A sky of the kind Home's backdrop is: large enough to be kept on disk.
Sprite LargeSky(const char* top = "#27305E") {
    // Both colours of sky have the name "Sky" and the same size, so a cache that told pictures
    // apart by those alone would mix them up.
    std::string error;
    auto sprite =
        Sprite::FromSvg("Sky",
                        std::string(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="540" height="960">)svg") +
                            R"svg(<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="960" )svg" +
                            R"svg(gradientUnits="userSpaceOnUse"><stop offset="0" stop-color=")svg" + top +
                            R"svg("/><stop offset="1" stop-color="#FFD3A1"/></linearGradient></defs>)svg" +
                            R"svg(<rect width="540" height="960" fill="url(#g)"/>)svg" +
                            R"svg(<circle cx="48" cy="62" r="2.2" fill="#FFFFFF" opacity="0.9"/></svg>)svg",
                        error);
    EXPECT_TRUE(sprite) << error;
    return sprite ? *sprite : Sprite();
}

// Gives each test a folder of its own. The process id and the test's name in the path keep tests
// run at the same time out of each other's files.
struct DiskFolder : ::testing::Test {
    std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("lumeko-pictures-" + std::to_string(::getpid()) + "-" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears leftovers but does not create the folder: that is left to the code that writes the
    // pictures.
    void SetUp() override { std::filesystem::remove_all(folder); }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::vector<std::filesystem::path> Files() const {
        std::vector<std::filesystem::path> out;
        // Before the first write there is no folder, and iterating over a missing one would throw;
        // it counts as no files.
        if (std::filesystem::exists(folder))
            for (const auto& e : std::filesystem::directory_iterator(folder)) out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }
};

// Made once, then read back by the next run's cache; another size or another picture is made afresh.
TEST_F(DiskFolder, ALargePictureComesBackFromDiskAsTheSamePixels) {
    const Sprite sky = LargeSky();
    // This cache has no disk folder, so its picture comes from the SVG and can serve as the
    // reference.
    TextureCache fresh(0);
    const Picture* fromSvg = fresh.Get(sky, 600, 1000);
    fresh.Finish();
    const Drawn made = Read(fromSvg);
    ASSERT_FALSE(made.pixels.empty());

    for (unsigned helpers : {0u, 2u}) {
        // The second round must start from an empty folder too, or its first cache would find the
        // file of the round before.
        std::filesystem::remove_all(folder);
        {
            // The inner scope ends the cache's life before the files are counted; by then its
            // writes are done.
            TextureCache first(helpers);
            first.SetDiskFolder(folder);
            const Picture* p = first.Get(sky, 600, 1000);
            first.GetSliced(LargeSky("#102040"), 40, 30, 1);  // too small to keep
            first.Finish();
            EXPECT_EQ(Read(p), made);
            EXPECT_EQ(first.diskReads(), 0u);
        }  // written by now, after its frame
        ASSERT_EQ(Files().size(), 1u) << "only the large picture is kept";

        {
            TextureCache next(helpers);
            next.SetDiskFolder(folder);
            const Picture* again = next.Get(sky, 600, 1000);
            // One row more is enough to make it another picture, which may not be served from the
            // stored file.
            const Picture* taller = next.Get(sky, 600, 1001);
            const Picture* other = next.Get(LargeSky("#102040"), 600, 1000);
            next.Finish();
            // Of the three requests the first is read from disk; the taller one and the other
            // colour are rasterised, hence 1 and 2.
            EXPECT_EQ(next.diskReads(), 1u) << helpers << " helpers";
            EXPECT_EQ(next.rasterisations(), 2u);
            EXPECT_EQ(Read(again), made);
            EXPECT_NE(Read(taller), made);
            EXPECT_NE(Read(other).pixels, Read(again).pixels);
        }
        // The file of the first cache plus the two pictures newly made by the second.
        EXPECT_EQ(Files().size(), 3u);
    }
}

// A file that is not whole and sound is not read: the picture is made afresh and the file written again.
TEST_F(DiskFolder, ADamagedFileIsMadeAfresh) {
    const Sprite sky = LargeSky();
    {
        TextureCache cache(0);
        cache.SetDiskFolder(folder);
        cache.Get(sky, 600, 1000);
        cache.Finish();
    }
    ASSERT_EQ(Files().size(), 1u);
    // The damaged versions are written under this same name, so the next cache comes upon them
    // when it looks for the sky.
    const std::filesystem::path file = Files().front();
    const auto size = std::filesystem::file_size(file);
    std::string bytes(size, '\0');
    {
        std::ifstream in(file, std::ios::binary);
        in.read(bytes.data(), static_cast<std::streamsize>(size));
    }
    const std::pair<const char*, std::string> damages[] = {
        {"a pixel changed",
         [&] {
             std::string b = bytes;
             // The middle of the file is far behind the header, so one flipped bit here changes a
             // pixel and leaves the length as it was. Each lambda works on a copy, so the sound
             // bytes stay intact for the next case.
             b[size / 2] = static_cast<char>(b[size / 2] ^ 0x10);
             return b;
         }()},
        {"cut short", bytes.substr(0, size - 4)},
        {"longer", bytes + "x"},
        {"another size in its header",
         [&] {
             std::string b = bytes;
             b[8] = static_cast<char>(b[8] + 1);
             return b;
         }()},
        {"empty", ""},
    };
    for (const auto& [what, damaged] : damages) {
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << damaged;
        }
        // Outside the scope below, so the pixels can still be compared once the cache is gone and
        // has written its file.
        Drawn got;
        {
            TextureCache cache(0);
            cache.SetDiskFolder(folder);
            const Picture* p = cache.Get(sky, 600, 1000);
            cache.Finish();
            got = Read(p);
            // No read counted and one rasterisation: the damaged file was turned down and the
            // picture drawn from the SVG.
            EXPECT_EQ(cache.diskReads(), 0u) << what;
            EXPECT_EQ(cache.rasterisations(), 1u) << what;
        }
        TextureCache fresh(0);
        const Picture* expected = fresh.Get(sky, 600, 1000);
        fresh.Finish();
        EXPECT_EQ(got, Read(expected)) << what;
        // For the cases that change the length, the old size shows that the file was replaced.
        EXPECT_EQ(std::filesystem::file_size(file), size) << what << ": written again";
    }
}

TEST_F(DiskFolder, OnlyTheMostRecentFilesAreKept) {
    Bitmap b(4, 4);
    // The bitmap is moved from here on; the four files below share this one set of pixels.
    const Picture::Premultiplied pixels = Picture::Premultiply(std::move(b));
    const auto now = std::filesystem::file_time_type::clock::now();
    for (int i = 0; i < 4; ++i) {
        const auto file = folder / ("p" + std::to_string(i) + ".pic");
        // The limit is 2 * (32 + 64) = 192 bytes. The third write would make 288, so p0 goes; the
        // fourth pushes out p1 in the same way.
        picture_file::Write(file, pixels, 2 * (32 + 4 * 4 * 4));  // two files of a header and 16 pixels
        // Older than the next, whatever the file system's clock granularity.
        std::filesystem::last_write_time(file, now - std::chrono::hours(10 - i));
    }
    // Files() sorts by path, so the expected list can be written in a fixed order.
    EXPECT_EQ(Files(), (std::vector<std::filesystem::path>{folder / "p2.pic", folder / "p3.pic"}));
}

}  // namespace
}  // namespace lumeko::test
