#include "platform/engine/Threads.h"

#include <thread>

namespace lumeko {

unsigned HelperThreads() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return 0;  // a page without shared memory: std::thread cannot start
#else
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 1 ? cores - 1 : 0;
#endif
}

}  // namespace lumeko
