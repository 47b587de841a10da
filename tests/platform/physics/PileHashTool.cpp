// Prints the pile scene's state hash, so that a test can compare a run in another process with its own.
#include <cstdio>
#include <cstdlib>

#include "platform/engine/Log.h"
#include "tests/platform/physics/PhysicsTestSupport.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s BODIES STEPS\n", argv[0]);
        return 2;
    }
    lumeko::Log::SetEcho(false);
    std::uint64_t h = lumeko::test::PileHash(std::atoi(argv[1]), std::atoi(argv[2]));
    std::printf("%016llx\n", static_cast<unsigned long long>(h));
    return 0;
}
