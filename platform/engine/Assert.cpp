#include "platform/engine/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace lumeko::detail {

void AssertFailed(const char* file, int line, const char* condition, const char* what, const char* fix) {
    // Straight to stderr: the log may be what is broken, and the program stops on the next line.
    std::fprintf(stderr, "%s:%d: %s\n  fix: %s\n  (failed: %s)\n", file, line, what, fix, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace lumeko::detail
