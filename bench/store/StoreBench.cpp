// Costs of saved data, each set against a limit measured in the same run on the same machine:
// - a committed write against one fdatasync of a small file (what durability costs at the least);
// - a read from the file against the same read from a store in memory;
// - PBKDF2 with 1000 iterations against its floor of 2,002 SHA-1 compressions;
// - a secure read (MD5 name, store read, PBKDF2, DES) against the same floor.
// Counters: ns per operation and the ratio to the limit (`x_limit`).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <nettle/sha1.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/SecurePrefs.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/store/SettingsStore.h"

namespace {

using Clock = std::chrono::steady_clock;

template <typename F>
double NanosecondsPer(int count, F&& f) {
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) f(i);
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / count;
}

std::filesystem::path BenchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumeko-bench-XXXXXX").string();
    return mkdtemp(pattern.data());
}

double FdatasyncNs(const std::filesystem::path& dir) {
    const std::string file = (dir / "fsync-probe").string();
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const char line[64] = "probe";
    const double ns = NanosecondsPer(200, [&](int i) {
        benchmark::DoNotOptimize(pwrite(fd, line, sizeof line, static_cast<off_t>(i % 64) * 64));
        fdatasync(fd);
    });
    close(fd);
    std::filesystem::remove(file);
    return ns;
}

double Sha1CompressNs() {
    std::uint32_t state[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    std::uint8_t block[64] = {1, 2, 3};
    const double ns = NanosecondsPer(200000, [&](int) { nettle_sha1_compress(state, block); });
    benchmark::DoNotOptimize(state);
    return ns;
}

// Runs the loop and reports ns per iteration and its ratio to the limit.
template <typename F>
void Measure(benchmark::State& state, double limitNs, F&& body) {
    const auto start = Clock::now();
    std::int64_t n = 0;
    for (auto _ : state) body(n++);
    const double ns =
        std::chrono::duration<double, std::nano>(Clock::now() - start).count() / static_cast<double>(n);
    state.counters["ns"] = ns;
    state.counters["limit_ns"] = limitNs;
    state.counters["x_limit"] = ns / limitNs;
}

void BM_SetIntCommitted(benchmark::State& state) {
    const auto dir = BenchDir();
    const double limit = FdatasyncNs(dir);
    {
        auto store = lumeko::SettingsStore::Open(dir);
        Measure(state, limit, [&](std::int64_t i) { store->SetInt("GemNumbers", static_cast<int>(i)); });
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SetIntCommitted)->Unit(benchmark::kMicrosecond);

void BM_SetStringCommitted(benchmark::State& state) {
    const auto dir = BenchDir();
    const double limit = FdatasyncNs(dir);
    {
        auto store = lumeko::SettingsStore::Open(dir);
        // A secure entry's length. The value changes every time: SQLite skips rewriting an identical row, and
        // a commit that changed nothing costs no fsync.
        std::string value(24, 'v');
        Measure(state, limit, [&](std::int64_t i) {
            value.replace(0, 8, std::to_string(10000000 + i % 10000000));
            store->SetString("51980DA9D3B124E79C4C580D6D2D02E2", value);
        });
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SetStringCommitted)->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
    const auto dir = BenchDir();
    {
        // The limit is the same read from a store in memory: what the file and its WAL add on top.
        auto memory = lumeko::SettingsStore::OpenInMemory();
        auto store = lumeko::SettingsStore::Open(dir);
        for (int i = 0; i < 500; ++i) {
            memory->SetInt("key" + std::to_string(i), i);
            store->SetInt("key" + std::to_string(i), i);
        }
        const double limit =
            NanosecondsPer(100000, [&](int) { benchmark::DoNotOptimize(memory->GetInt("key250")); });
        Measure(state, limit, [&](std::int64_t) { benchmark::DoNotOptimize(store->GetInt("key250")); });
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GetInt);

void BM_Pbkdf2Sha1x1000(benchmark::State& state) {
    const double floor = 2002 * Sha1CompressNs();
    Measure(state, floor, [&](std::int64_t) {
        benchmark::DoNotOptimize(lumeko::Pbkdf2HmacSha1("quietpassphrase", "8byteiv!", 1000, 8));
    });
}
BENCHMARK(BM_Pbkdf2Sha1x1000)->Unit(benchmark::kMicrosecond);

void BM_SecurePrefsGetString(benchmark::State& state) {
    const double floor = 2002 * Sha1CompressNs();
    lumeko::SettingsStore::SetMain(lumeko::SettingsStore::OpenInMemory());
    lumeko::SecurePrefs::SetString("GemNumbers", "250", "benchpassphrase");
    Measure(state, floor, [&](std::int64_t) {
        benchmark::DoNotOptimize(lumeko::SecurePrefs::GetString("GemNumbers", "0", "benchpassphrase"));
    });
    lumeko::SettingsStore::SetMain(nullptr);
}
BENCHMARK(BM_SecurePrefsGetString)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
