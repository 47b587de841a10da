// StoreFault: a fault hook in the store's file I/O, for the tests that prove saving is all or nothing.
//
// It counts every write and every sync that SQLite makes to a store file (the database, its write-ahead log
// or journal) and acts on the N-th one:
// - Kill: the process is killed (SIGKILL) right after that write or sync has reached the file, as a phone
//   kills an app or loses power at that moment;
// - Fail: that write or sync fails with an I/O error and reaches nothing, as a full or failing disk does.
// Set from the environment as LUMEKO_STORE_FAULT="kill N" or "fail N" (read once, when the first store file
// is opened), or from a test in the same process with Set(). Store files always go through the hook, which
// passes every call straight to SQLite's own VFS and costs one counter while nothing is armed.
// Threads: the store's thread only.
#pragma once

#include <string>

namespace lumeko {

class StoreFault {
public:
    enum class Mode { None, Kill, Fail };

    /// Arms the hook: the n-th write or sync from now on (1 = the next one) is the one. Mode::None disarms.
    static void Set(Mode mode, long n);
    /// Parses "kill N" or "fail N" (N >= 1) and arms the hook; false, and nothing armed, for any other text.
    static bool SetFromText(const std::string& text);
    /// Writes and syncs counted since the hook was last armed.
    static long Count();

    /// The name of the VFS that store files are opened with, registered on the first call. Reads
    /// LUMEKO_STORE_FAULT then; a value that does not parse is logged and ignored.
    static const char* VfsName();

    static constexpr const char* kEnvironment = "LUMEKO_STORE_FAULT";
};

}  // namespace lumeko
