/*
 * Wraps SQLite's default file system so that the process can be ended just before a chosen write,
 * truncate, sync or delete. InstallCrashingVfs copies the default sqlite3_vfs, replaces its open
 * and delete, and registers the copy as the new default, so it must run before the databases under
 * test are opened. Open then gives SQLite a file whose methods forward to the real file behind it.
 * The changing methods first pass through one counter, shared by all files of the process, so
 * crash points are numbered across databases and their journals alike.
 */
#include "CrashingVfs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace chicane::test {

namespace {

// 0 never crashes: the counter is raised before it is compared, so the first operation is already
// number 1.
std::int64_t gCrashAt = 0;
std::int64_t gPassed = 0;
sqlite3_vfs* gReal = nullptr;
sqlite3_vfs gVfs;

// Every changing operation passes here first.
void Point() {
  // With a target of 3, two operations reach the real file system and the third does not happen at
  // all. _exit runs no destructors or exit handlers, so SQLite gets no chance to tidy up.
  if (++gPassed == gCrashAt) ::_exit(kCrashedExitStatus);
}

// The wrapping file: our methods in front, the default file system's file behind.
struct File {
  // Must stay the first member: SQLite holds a sqlite3_file pointer, which is cast to File.
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
  return Real(f)->pMethods->xRead(Real(f), out, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  Point();
  return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  Point();
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  Point();
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
// The shared-memory calls are forwarded uncounted, so changes to the write-ahead log's index are
// not crash points.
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

// Version 3 methods: the write-ahead log needs the shared-memory ones, and a real file
// without the memory-mapped ones is never handed to them.
const sqlite3_io_methods kMethods = {3,        Close,   Read,   Write,     Truncate,   Sync,        FileSize,
                                     Lock,     Unlock,  CheckReservedLock, FileControl, SectorSize,
                                     DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* file = reinterpret_cast<File*>(f);
  // Null methods tell SQLite not to close this file if the open fails.
  file->base.pMethods = nullptr;
  // The real file lives directly after the wrapper, in the space that szOsFile reserves for both.
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  const int rc = gReal->xOpen(gReal, name, file->real, flags, outFlags);
  // A file that failed to open may still want closing: SQLite closes it when it has methods.
  if (file->real->pMethods) {
    if (file->real->pMethods->iVersion < 3) {
      std::fprintf(stderr, "the default SQLite file system is older than the crashing one expects\n");
      std::abort();
    }
    file->base.pMethods = &kMethods;
  }
  return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDirectory) {
  Point();
  return gReal->xDelete(gReal, name, syncDirectory);
}

}  // namespace

void InstallCrashingVfs(std::int64_t crashAt) {
  gCrashAt = crashAt;
  // Looked up before registering; afterwards the default would be this wrapper, and its calls
  // would lead back to itself.
  gReal = sqlite3_vfs_find(nullptr);
  // Methods not replaced below stay the default ones, and pAppData is copied with them.
  gVfs = *gReal;
  gVfs.zName = "crashing";
  gVfs.szOsFile = static_cast<int>(sizeof(File)) + gReal->szOsFile;
  gVfs.xOpen = Open;
  gVfs.xDelete = Delete;
  gVfs.pNext = nullptr;
  if (sqlite3_vfs_register(&gVfs, 1) != SQLITE_OK) {
    std::fprintf(stderr, "cannot install the crashing SQLite file system\n");
    std::abort();
  }
}

std::int64_t CrashPointsPassed() { return gPassed; }

}  // namespace chicane::test
