// Costs of saved data. Each figure has a limit beside it, measured in the same run on the same machine
// (BM_X against BM_X_Limit; scripts/bench.sh prints them side by side with their ratio):
// - a committed write against one fdatasync of a small file: what durability costs at the least;
// - a read from the file against the same read from a store in memory;
// - PBKDF2 with 1000 iterations against its floor of 2,002 SHA-1 compressions;
// - a secure read (MD5 name, store read, PBKDF2, DES) against the same floor;
// - a secure write (MD5 name, PBKDF2, DES, Base64, committed write) against the floor plus one fdatasync;
// - a purchase with gems as the chapter unlock makes it (the balance read, the spend and the unlock saved)
//   against three derivation floors (one read, two writes) plus one fdatasync: one commit at the least.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <nettle/sha1.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/SecurePrefs.h"
#include "platform/config/BuildSettings.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/engine/Engine.h"
#include "platform/store/SettingsStore.h"
#include "progress/GemController.h"
#include "progress/LevelChapterController.h"
#include "progress/PaidOffer.h"
#include "services/AnalyticsEvents.h"

namespace {

constexpr int kCompressionsPerDerivation = 2002;
constexpr const char* kPass = "benchpassphrasefortyfo";

// A folder of the benchmark's own, removed at the end of the benchmark.
class BenchDir {
public:
    BenchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumeko-bench-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// One small write and fdatasync at a rotating offset of a file: the floor of any committed write.
class SyncProbe {
public:
    explicit SyncProbe(const std::filesystem::path& dir)
        : fd_(open((dir / "fsync-probe").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)) {}
    ~SyncProbe() { close(fd_); }
    void Once() {
        static const char line[64] = "probe";
        benchmark::DoNotOptimize(pwrite(fd_, line, sizeof line, static_cast<off_t>(n_++ % 64) * 64));
        fdatasync(fd_);
    }

private:
    int fd_;
    std::int64_t n_ = 0;
};

// One key derivation's worth of SHA-1 compressions, each block depending on the last like PBKDF2's chain.
void DerivationFloor() {
    static std::uint32_t words[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    static std::uint8_t block[64] = {1, 2, 3};
    for (int i = 0; i < kCompressionsPerDerivation; ++i) {
        nettle_sha1_compress(words, block);
        block[0] = static_cast<std::uint8_t>(words[0]);
    }
    benchmark::DoNotOptimize(words);
}

void BM_SetIntCommitted(benchmark::State& state) {
    BenchDir dir;
    auto store = lumeko::SettingsStore::Open(dir.path());
    int i = 0;
    for (auto _ : state) store->SetInt("GemNumbers", i++);
}
BENCHMARK(BM_SetIntCommitted)->Unit(benchmark::kMicrosecond);

void BM_SetIntCommitted_Limit(benchmark::State& state) {
    BenchDir dir;
    SyncProbe probe(dir.path());
    for (auto _ : state) probe.Once();
}
BENCHMARK(BM_SetIntCommitted_Limit)->Unit(benchmark::kMicrosecond);

void BM_SetStringCommitted(benchmark::State& state) {
    BenchDir dir;
    auto store = lumeko::SettingsStore::Open(dir.path());
    // A secure entry's length. The value changes every time: SQLite skips rewriting an identical row, and a
    // commit that changed nothing costs no fsync.
    std::string value(24, 'v');
    std::int64_t i = 0;
    for (auto _ : state) {
        value.replace(0, 8, std::to_string(10000000 + i++ % 10000000));
        store->SetString("51980DA9D3B124E79C4C580D6D2D02E2", value);
    }
}
BENCHMARK(BM_SetStringCommitted)->Unit(benchmark::kMicrosecond);

void BM_SetStringCommitted_Limit(benchmark::State& state) { BM_SetIntCommitted_Limit(state); }
BENCHMARK(BM_SetStringCommitted_Limit)->Unit(benchmark::kMicrosecond);

template <bool kInMemory>
void GetInt(benchmark::State& state) {
    BenchDir dir;
    auto store = kInMemory ? lumeko::SettingsStore::OpenInMemory() : lumeko::SettingsStore::Open(dir.path());
    for (int i = 0; i < 500; ++i) store->SetInt("key" + std::to_string(i), i);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("key250"));
}

// The limit is the same read from a store in memory: what the file and its write-ahead log add on top.
void BM_GetInt(benchmark::State& state) { GetInt<false>(state); }
BENCHMARK(BM_GetInt);
void BM_GetInt_Limit(benchmark::State& state) { GetInt<true>(state); }
BENCHMARK(BM_GetInt_Limit);

void BM_Pbkdf2Sha1x1000(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(lumeko::Pbkdf2HmacSha1(kPass, "8byteiv!", 1000, 8));
}
BENCHMARK(BM_Pbkdf2Sha1x1000)->Unit(benchmark::kMicrosecond);

void BM_Pbkdf2Sha1x1000_Limit(benchmark::State& state) {
    for (auto _ : state) DerivationFloor();
}
BENCHMARK(BM_Pbkdf2Sha1x1000_Limit)->Unit(benchmark::kMicrosecond);

void BM_SecurePrefsGetString(benchmark::State& state) {
    lumeko::SettingsStore::SetMain(lumeko::SettingsStore::OpenInMemory());
    lumeko::SecurePrefs::SetString("GemNumbers", "250", kPass);
    for (auto _ : state) benchmark::DoNotOptimize(lumeko::SecurePrefs::GetString("GemNumbers", "0", kPass));
    lumeko::SettingsStore::SetMain(nullptr);
}
BENCHMARK(BM_SecurePrefsGetString)->Unit(benchmark::kMicrosecond);

void BM_SecurePrefsGetString_Limit(benchmark::State& state) { BM_Pbkdf2Sha1x1000_Limit(state); }
BENCHMARK(BM_SecurePrefsGetString_Limit)->Unit(benchmark::kMicrosecond);

// The game's secure write, into the file as on a player's machine: derive, encrypt, commit.
void BM_SecurePrefsSetString(benchmark::State& state) {
    BenchDir dir;
    lumeko::SettingsStore::SetMain(lumeko::SettingsStore::Open(dir.path()));
    int gems = 0;
    for (auto _ : state) lumeko::SecurePrefs::SetString("GemNumbers", std::to_string(gems++), kPass);
    lumeko::SettingsStore::SetMain(nullptr);
}
BENCHMARK(BM_SecurePrefsSetString)->Unit(benchmark::kMicrosecond);

void BM_SecurePrefsSetString_Limit(benchmark::State& state) {
    BenchDir dir;
    SyncProbe probe(dir.path());
    for (auto _ : state) {
        DerivationFloor();
        probe.Once();
    }
}
BENCHMARK(BM_SecurePrefsSetString_Limit)->Unit(benchmark::kMicrosecond);

// The chapter unlock bought with gems, through the game's one way to sell, into the file.
void BM_PurchaseWithGems(benchmark::State& state) {
    BenchDir dir;
    lumeko::SettingsStore::SetMain(lumeko::SettingsStore::Open(dir.path()));
    lumeko::BuildSettings::SetMain(lumeko::BuildSettings::FromValues({{"securePrefsPass", kPass}}));
    {
        lumeko::Engine engine;
        lumeko::PaidOffer offer([] { lumeko::LevelChapterController::Instance().SetIsChapterUnlocked(2, true); });
        for (auto _ : state) {
            state.PauseTiming();
            lumeko::SecurePrefs::SetString("GemNumbers", "10", kPass);
            state.ResumeTiming();
            const bool paid = offer.PayWithGems(10, [](int userGems) {
                return lumeko::AnalyticsEvents::TryToUnlockChapter(2, lumeko::PayBy::Gem, userGems);
            });
            if (!paid) state.SkipWithError("the purchase was refused");
        }
    }
    lumeko::SettingsStore::SetMain(nullptr);
}
BENCHMARK(BM_PurchaseWithGems)->Unit(benchmark::kMicrosecond);

void BM_PurchaseWithGems_Limit(benchmark::State& state) {
    BenchDir dir;
    SyncProbe probe(dir.path());
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) DerivationFloor();
        probe.Once();
    }
}
BENCHMARK(BM_PurchaseWithGems_Limit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
