// Random bytes from the operating system's generator (getentropy; in a browser, its crypto generator), for
// IVs.
//
// Threads: any. Blocks only before the kernel's pool is first seeded, early at boot.
#pragma once

#include <cstddef>
#include <string>

namespace lumeko {

/// `count` random bytes. Throws std::system_error if the kernel refuses (not seen on Linux 3.17 and later).
std::string RandomBytes(std::size_t count);

}  // namespace lumeko
