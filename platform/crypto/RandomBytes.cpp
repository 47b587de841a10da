#include "platform/crypto/RandomBytes.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace lumeko {

std::string RandomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    std::size_t filled = 0;
    // getentropy is the one call every target's C library has (the browser's included); it serves at
    // most 256 bytes at a time and waits for the generator's first seeding.
    constexpr std::size_t kMaxPerCall = 256;
    while (filled < count) {
        const std::size_t chunk = std::min(kMaxPerCall, count - filled);
        if (getentropy(bytes.data() + filled, chunk) != 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "getentropy");
        }
        filled += chunk;
    }
    return bytes;
}

}  // namespace lumeko
