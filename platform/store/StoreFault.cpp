/*
 * Registers a SQLite VFS that wraps the default one and stands between SQLite and the store's
 * files. VfsName() sets it up on its first call; from then on Open puts a wrapper in front of each
 * real file, and calls on that file pass through the wrapper's method table to the real one. Only
 * Write and Sync do more than forward: they ask FailsNow() before the real call and run After()
 * behind it. The armed state and the counter are plain globals shared by all open files, with no
 * lock around them.
 */
#include "platform/store/StoreFault.h"

#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "platform/engine/Log.h"

namespace lumeko {

namespace {

StoreFault::Mode armedMode = StoreFault::Mode::None;
long armedAt = 0;
long counted = 0;

// True when this write or sync is the one to fail. A kill comes after the call, in After().
bool FailsNow() {
    if (armedMode == StoreFault::Mode::None) return false;
    // `counted` holds the calls already done, so `counted + 1` is the number of the one about to
    // run. With "fail 3" the third call arrives while `counted` is 2 and fails; the caller then
    // counts it, so the fourth goes through again.
    return armedMode == StoreFault::Mode::Fail && counted + 1 == armedAt;
}
void After() {
    // Nothing is counted while disarmed, and Set() zeroes the counter, so Count() is 0 until a
    // fault is armed.
    if (armedMode == StoreFault::Mode::None) return;
    // Counts the call whatever the real file returned, so a write that failed by itself also uses
    // up a number.
    ++counted;
    // SIGKILL, not exit: nothing of the process may run after the write, no destructor, no flush.
    if (armedMode == StoreFault::Mode::Kill && counted == armedAt) kill(getpid(), SIGKILL);
}

// The default VFS. The forwarders pass it in place of the wrapper they were called with, because
// its methods expect their own sqlite3_vfs.
sqlite3_vfs* root = nullptr;

// A store file: ours in front, SQLite's own file right behind it in the same allocation.
struct FaultFile {
    // Must stay the first member: SQLite holds a pointer to this base, and Real() casts it back to
    // FaultFile.
    sqlite3_file base;
    sqlite3_file* real;
};
sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f)->real; }

// Closes only the real file. The memory of both belongs to SQLite, so nothing is freed here.
int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    // Decided before the real call, so that a failed write leaves the file untouched. After() is
    // then never reached, which is why this branch counts the call itself.
    if (FailsNow()) {
        ++counted;
        return SQLITE_IOERR_WRITE;
    }
    const int rc = Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
    After();
    return rc;
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) {
    // Shares the counter with Write: for two writes and then a sync, "fail 3" hits the sync.
    if (FailsNow()) {
        ++counted;
        return SQLITE_IOERR_FSYNC;
    }
    const int rc = Real(f)->pMethods->xSync(Real(f), flags);
    After();
    return rc;
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
// Shared-memory calls, like Truncate, are forwarded without being counted, so they never shift the
// number of a write or sync.
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
}

// Two tables: files whose own methods lack the shared-memory and memory-map calls must not be offered them.
sqlite3_io_methods Methods(int version) {
    // Zeroed first, so the entries that version 1 lacks stay null.
    sqlite3_io_methods m{};
    m.iVersion = version;
    m.xClose = Close;
    m.xRead = Read;
    m.xWrite = Write;
    m.xTruncate = Truncate;
    m.xSync = Sync;
    m.xFileSize = FileSize;
    m.xLock = Lock;
    m.xUnlock = Unlock;
    m.xCheckReservedLock = CheckReservedLock;
    m.xFileControl = FileControl;
    m.xSectorSize = SectorSize;
    m.xDeviceCharacteristics = DeviceCharacteristics;
    if (version >= 3) {
        m.xShmMap = ShmMap;
        m.xShmLock = ShmLock;
        m.xShmBarrier = ShmBarrier;
        m.xShmUnmap = ShmUnmap;
        m.xFetch = Fetch;
        m.xUnfetch = Unfetch;
    }
    return m;
}
// Open files keep pointers to these tables, so they live as long as the program.
const sqlite3_io_methods kMethodsV1 = Methods(1);
const sqlite3_io_methods kMethodsV3 = Methods(3);

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* f = reinterpret_cast<FaultFile*>(file);
    // The real file starts right after the wrapper. With 8-byte pointers FaultFile takes 16 bytes,
    // so it begins at byte 16 of the block SQLite allocated.
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    const int rc = root->xOpen(root, name, f->real, flags, outFlags);
    // SQLite closes a file whose methods are set even when opening failed, so they are set exactly when
    // the real file's are.
    const sqlite3_io_methods* methods = f->real->pMethods;
    // A version 2 file gets the short table as well, since the long one also promises Fetch and
    // Unfetch.
    f->base.pMethods = !methods ? nullptr : methods->iVersion >= 3 ? &kMethodsV3 : &kMethodsV1;
    return rc;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) { return root->xDelete(root, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return root->xAccess(root, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return root->xFullPathname(root, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return root->xDlOpen(root, name); }
void DlError(sqlite3_vfs*, int size, char* out) { root->xDlError(root, size, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return root->xDlSym(root, handle, symbol); }
void DlClose(sqlite3_vfs*, void* handle) { root->xDlClose(root, handle); }
int Randomness(sqlite3_vfs*, int size, char* out) { return root->xRandomness(root, size, out); }
int Sleep(sqlite3_vfs*, int micros) { return root->xSleep(root, micros); }
int CurrentTime(sqlite3_vfs*, double* out) { return root->xCurrentTime(root, out); }
int GetLastError(sqlite3_vfs*, int size, char* out) { return root->xGetLastError(root, size, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return root->xCurrentTimeInt64(root, out); }

constexpr const char* kVfsName = "lumeko-store";

const char* Register() {
    root = sqlite3_vfs_find(nullptr);
    // Static because SQLite keeps the pointer it is given at registration.
    static sqlite3_vfs vfs{};
    vfs.iVersion = 2;
    // SQLite allocates this many bytes for each file; Open relies on there being room for both the
    // wrapper and the real file.
    vfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + root->szOsFile;
    vfs.mxPathname = root->mxPathname;
    vfs.zName = kVfsName;
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    vfs.xAccess = Access;
    vfs.xFullPathname = FullPathname;
    vfs.xDlOpen = DlOpen;
    vfs.xDlError = DlError;
    vfs.xDlSym = DlSym;
    vfs.xDlClose = DlClose;
    vfs.xRandomness = Randomness;
    vfs.xSleep = Sleep;
    vfs.xCurrentTime = CurrentTime;
    vfs.xGetLastError = GetLastError;
    vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    // The 0 keeps the default VFS as it is: only databases opened with this VFS's name go through
    // the hook.
    sqlite3_vfs_register(&vfs, 0);

    // An unset or empty variable leaves alone whatever Set() armed earlier; a valid one replaces
    // it and restarts the count.
    if (const char* text = std::getenv(StoreFault::kEnvironment); text && *text) {
        if (!StoreFault::SetFromText(text))
            Log::Error(std::string(StoreFault::kEnvironment) + ": expected \"kill N\" or \"fail N\"; no fault is set");
    }
    return kVfsName;
}

}  // namespace

void StoreFault::Set(Mode mode, long n) {
    // An `n` below 1 disarms, whatever the mode.
    armedMode = n >= 1 ? mode : Mode::None;
    armedAt = n;
    counted = 0;
}

bool StoreFault::SetFromText(const std::string& text) {
    std::istringstream in(text);
    std::string word;
    long n = 0;
    // Takes exactly a word and a number, with white space allowed after them: "kill 3 " passes,
    // while "kill 3 x", "kill 0" and a number too large for a long do not. A refused text returns
    // before Set(), so an earlier arming stays in force.
    if (!(in >> word >> n) || n < 1 || !(in >> std::ws).eof()) return false;
    if (word == "kill")
        Set(Mode::Kill, n);
    else if (word == "fail")
        Set(Mode::Fail, n);
    else
        return false;
    return true;
}

long StoreFault::Count() { return counted; }

const char* StoreFault::VfsName() {
    // The static's initialiser runs Register() once; later calls only return the name.
    static const char* name = Register();
    return name;
}

}  // namespace lumeko
