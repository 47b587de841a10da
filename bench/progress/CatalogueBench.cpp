// The catalogue build of a player who has saved every entry (150 levels x 3 + 10 chapters = 460 secure
// entries), against its floor measured in the same run: 460 key derivations of 2,002 SHA-1 compressions each
// (1,000 PBKDF2 iterations at two compressions, plus the two padded key blocks). Everything else a secure read
// does (MD5 of the name, the store read, Base64, DES) has to fit in what is left above that floor. The build
// derives the keys on several cores, so on a machine with more than one it comes in under the floor: the
// ratio then tells how much of the machine the derivations get.
#include <benchmark/benchmark.h>

#include <nettle/sha1.h>

#include <cstdint>
#include <memory>

#include "core/PlayerStatus.h"
#include "core/SecurePrefs.h"
#include "platform/config/BuildSettings.h"
#include "platform/engine/Engine.h"
#include "platform/store/SettingsStore.h"
#include "progress/LevelChapterController.h"

namespace {

using lumeko::LevelChapterController;

constexpr int kEntries = 460;
constexpr int kCompressionsPerDerivation = 2002;

void FillEveryEntry() {
    LevelChapterController& catalogue = LevelChapterController::Instance();
    for (int level = 1; level <= 150; ++level) {
        catalogue.SetIsUserWinLevel(level, true);
        catalogue.SetLevelKeysNumber(level, 3);
        catalogue.SetLevelReceivedKeysNumber(level, 2);
    }
    for (int chapter = 1; chapter <= 10; ++chapter) catalogue.SetIsChapterUnlocked(chapter, true);
}

void BM_CatalogueBuild(benchmark::State& state) {
    lumeko::SettingsStore::SetMain(lumeko::SettingsStore::OpenInMemory());
    lumeko::BuildSettings::SetMain(lumeko::BuildSettings::FromValues({{"securePrefsPass", "benchpassphrasefortyfo"}}));
    auto engine = std::make_unique<lumeko::Engine>();
    FillEveryEntry();
    if (lumeko::SettingsStore::Main().Entries().size() < static_cast<std::size_t>(kEntries)) {
        state.SkipWithError("the store does not hold every secure entry");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        engine.reset();  // a new run: the catalogue is built afresh
        engine = std::make_unique<lumeko::Engine>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(LevelChapterController::Instance().GetChaptersArray().size());
    }
    engine.reset();
    lumeko::SettingsStore::SetMain(nullptr);
}
BENCHMARK(BM_CatalogueBuild)->Unit(benchmark::kMillisecond);

void BM_CatalogueBuild_Limit(benchmark::State& state) {
    std::uint32_t words[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    std::uint8_t block[64] = {1, 2, 3};
    for (auto _ : state) {
        for (int i = 0; i < kEntries * kCompressionsPerDerivation; ++i) {
            nettle_sha1_compress(words, block);
            block[0] = static_cast<std::uint8_t>(words[0]);  // each block depends on the last, like PBKDF2's chain
        }
        benchmark::DoNotOptimize(words);
    }
}
BENCHMARK(BM_CatalogueBuild_Limit)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
