#include "platform/crypto/RandomBytes.h"

#include <sys/random.h>

#include <cerrno>
#include <system_error>

namespace lumeko {

std::string RandomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    std::size_t filled = 0;
    while (filled < count) {
        // Large requests may come back short, and a signal may interrupt the wait for the first seeding.
        const ssize_t got = getrandom(bytes.data() + filled, count - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "getrandom");
        }
        filled += static_cast<std::size_t>(got);
    }
    return bytes;
}

}  // namespace lumeko
