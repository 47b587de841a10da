// How many threads besides the main one the program may start. A desktop has its cores; a browser page
// built without threads has none (starting one throws), so work that could spread runs on the main thread.
#pragma once

namespace lumeko {

/// Threads the program may start besides the main one: the cores less one on the desktop (at least 0),
/// 0 where the target has no threads.
unsigned HelperThreads();

}  // namespace lumeko
