/*
 * Puts a thin SQLite VFS in front of the platform's default one and injects the armed failure in
 * two places: when a file is written and when a main database is opened. VfsName registers the
 * layer and must have run before SQLite can open a file through it. From then on SQLite calls
 * Open, which places our method table in front of the base file, and later file calls come in
 * through that table and go on to the base file. The armed fault is shared by the whole process,
 * so it affects connections on all threads.
 */
#include "engine/storage/StorageFaults.h"

#include <sqlite3.h>

#include <atomic>
#include <mutex>

namespace engine {
namespace {

// Atomic because a test may arm a fault while another thread is inside SQLite. Write and Open load
// it afresh on each call, so DiskFull also hits files that are already open, while ReadOnly leaves
// those as they are.
std::atomic<StorageFaults::Fault> g_fault{StorageFaults::Fault::None};
// Static storage, since SQLite keeps the pointer it is given at registration instead of copying
// the struct.
sqlite3_vfs g_vfs;
sqlite3_vfs* g_base = nullptr;

// Our file: the base layer's file follows this header in the same allocation.
struct ShimFile {
  // Must stay the first member: SQLite sees the allocation as a sqlite3_file and reads pMethods
  // from its start.
  sqlite3_file header;
  // The base file begins right after this struct, at byte 8 where pointers take 8 bytes. The
  // szOsFile set in VfsName reserves the room for both.
  sqlite3_file* base() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
ShimFile* Shim(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f); }
sqlite3_file* Base(sqlite3_file* f) { return Shim(f)->base(); }

// The header owns nothing and SQLite frees the allocation itself, so closing the base file is
// enough.
int Close(sqlite3_file* f) { return Base(f)->pMethods->xClose(Base(f)); }
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 off) {
  return Base(f)->pMethods->xRead(Base(f), p, n, off);
}
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
  // Refused before the base layer is called, so no part of the data reaches the file. This covers
  // journal and WAL files too, while truncating and syncing still work.
  if (g_fault.load() == StorageFaults::Fault::DiskFull) return SQLITE_FULL;
  return Base(f)->pMethods->xWrite(Base(f), p, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Base(f)->pMethods->xTruncate(Base(f), size); }
int Sync(sqlite3_file* f, int flags) { return Base(f)->pMethods->xSync(Base(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Base(f)->pMethods->xFileSize(Base(f), size); }
int Lock(sqlite3_file* f, int l) { return Base(f)->pMethods->xLock(Base(f), l); }
int Unlock(sqlite3_file* f, int l) { return Base(f)->pMethods->xUnlock(Base(f), l); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Base(f)->pMethods->xCheckReservedLock(Base(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Base(f)->pMethods->xFileControl(Base(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Base(f)->pMethods->xSectorSize(Base(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Base(f)->pMethods->xDeviceCharacteristics(Base(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p) {
  return Base(f)->pMethods->xShmMap(Base(f), region, size, extend, p);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Base(f)->pMethods->xShmLock(Base(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Base(f)->pMethods->xShmBarrier(Base(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Base(f)->pMethods->xShmUnmap(Base(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** p) {
  return Base(f)->pMethods->xFetch(Base(f), off, n, p);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) { return Base(f)->pMethods->xUnfetch(Base(f), off, p); }

// Version 3 tells SQLite that the shared-memory calls, which WAL mode needs, and the Fetch pair
// are filled in. The entries are positional, so their order must match sqlite3_io_methods.
const sqlite3_io_methods kMethods = {
    3,        Close, Read,   Write,  Truncate, Sync,    FileSize, Lock,  Unlock,
    CheckReservedLock, FileControl, SectorSize, DeviceCharacteristics,
    ShmMap,   ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  ShimFile* shim = Shim(file);
  // SQLite closes a file after a failed open if its methods are set, so they stay null until the
  // base file proves usable.
  shim->header.pMethods = nullptr;
  if (g_fault.load() == StorageFaults::Fault::ReadOnly && (flags & SQLITE_OPEN_MAIN_DB)) {
    // The create flag is valid only together with read-write, so both go: READWRITE with CREATE
    // (6) becomes READONLY (1). Journal and WAL files keep the flags they came with.
    flags &= ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    flags |= SQLITE_OPEN_READONLY;
  }
  int rc = g_base->xOpen(g_base, name, shim->base(), flags, outFlags);
  // The base file is usable (and must be closed) exactly when it has methods.
  if (shim->base()->pMethods) shim->header.pMethods = &kMethods;
  return rc;
}

// The calls from here on ignore the VFS pointer they receive, which is ours, and pass g_base,
// because the base functions expect their own struct.
int Delete(sqlite3_vfs*, const char* name, int syncDir) { return g_base->xDelete(g_base, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return g_base->xAccess(g_base, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return g_base->xFullPathname(g_base, name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return g_base->xDlOpen(g_base, name); }
void DlError(sqlite3_vfs*, int n, char* msg) { g_base->xDlError(g_base, n, msg); }
void (*DlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return g_base->xDlSym(g_base, h, sym); }
void DlClose(sqlite3_vfs*, void* h) { g_base->xDlClose(g_base, h); }
int Randomness(sqlite3_vfs*, int n, char* out) { return g_base->xRandomness(g_base, n, out); }
int Sleep(sqlite3_vfs*, int us) { return g_base->xSleep(g_base, us); }
int CurrentTime(sqlite3_vfs*, double* t) { return g_base->xCurrentTime(g_base, t); }
int GetLastError(sqlite3_vfs*, int n, char* msg) {
  return g_base->xGetLastError ? g_base->xGetLastError(g_base, n, msg) : 0;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return g_base->xCurrentTimeInt64(g_base, t); }

}  // namespace

void StorageFaults::Arm(Fault fault) { g_fault.store(fault); }
StorageFaults::Fault StorageFaults::Armed() { return g_fault.load(); }

const char* StorageFaults::VfsName() {
  static std::once_flag once;
  // Threads may open their first databases at the same moment; call_once makes the later ones wait
  // until the layer is registered.
  std::call_once(once, [] {
    g_base = sqlite3_vfs_find(nullptr);
    g_vfs = sqlite3_vfs{};
    // Version 2 is the one that adds xCurrentTimeInt64; the system-call hooks of version 3 are not
    // offered.
    g_vfs.iVersion = 2;
    // SQLite allocates this many bytes per open file: our header plus whatever the base layer asks
    // for.
    g_vfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + g_base->szOsFile;
    g_vfs.mxPathname = g_base->mxPathname;
    g_vfs.zName = "twinfall-faults";
    g_vfs.xOpen = Open;
    g_vfs.xDelete = Delete;
    g_vfs.xAccess = Access;
    g_vfs.xFullPathname = FullPathname;
    g_vfs.xDlOpen = DlOpen;
    g_vfs.xDlError = DlError;
    g_vfs.xDlSym = DlSym;
    g_vfs.xDlClose = DlClose;
    g_vfs.xRandomness = Randomness;
    g_vfs.xSleep = Sleep;
    g_vfs.xCurrentTime = CurrentTime;
    g_vfs.xGetLastError = GetLastError;
    g_vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    // The 0 keeps the platform's layer as the default, so a connection passes through this one
    // only when it asks for it by name.
    sqlite3_vfs_register(&g_vfs, 0);
  });
  return "twinfall-faults";
}

}  // namespace engine
