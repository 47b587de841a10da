// Writes entries without end and reports each one on stdout the moment its Set has returned, for the crash
// test to kill at random. Usage: CrashWriter DATA_DIR RUN
//
// Values grow with every write (RUN * 1,000,000 + sequence number), so whatever the store holds after a kill
// can be checked against the last value reported: it must be that one or a newer one.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/store/SettingsStore.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_DIR RUN\n", argv[0]);
        return 2;
    }
    auto store = lumeko::SettingsStore::Open(argv[1]);
    const long base = std::atol(argv[2]) * 1000000L;
    for (long i = 0;; ++i) {
        const long value = base + i;
        // Keys repeat, so most writes replace an entry, as the game's do; every fourth is a string.
        if (i % 4 == 3) {
            const std::string key = "s" + std::to_string(i % 13);
            if (!store->SetString(key, "value-" + std::to_string(value) + std::string(i % 50, '.'))) return 1;
            std::printf("%s=%ld\n", key.c_str(), value);
        } else {
            const std::string key = "i" + std::to_string(i % 17);
            if (!store->SetInt(key, static_cast<int>(value))) return 1;
            std::printf("%s=%ld\n", key.c_str(), value);
        }
        std::fflush(stdout);
    }
}
