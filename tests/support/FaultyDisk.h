// An SQLite VFS over the real one that can fail like a sick disk: while `full` is set every write and every
// growth of a file answers SQLITE_FULL; while `readErrors` is set every read answers SQLITE_IOERR_READ; the next
// `corruptWrites` writes answer SQLITE_CORRUPT; after `writesBeforeError` more writes every write fails. It is
// the default VFS while the object lives, so the code under test needs no hook. One at a time; main thread.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace eng::test {

class FaultyDisk {
 public:
  static inline std::atomic<bool> full{false};
  static inline std::atomic<bool> readErrors{false};
  static inline std::atomic<int> corruptWrites{0};  // so many next writes answer SQLITE_CORRUPT
  static inline std::atomic<int> writesBeforeError{-1};  // when >= 0: so many writes pass, then SQLITE_IOERR_WRITE

  FaultyDisk() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "faulty-disk";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.pAppData = real_;
    vfs_.xOpen = &open;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FaultyDisk() {
    full = false;
    readErrors = false;
    corruptWrites = 0;
    writesBeforeError = -1;
    sqlite3_vfs_unregister(&vfs_);
  }
  FaultyDisk(const FaultyDisk&) = delete;
  FaultyDisk& operator=(const FaultyDisk&) = delete;

 private:
  struct File {
    sqlite3_file base;
    sqlite3_file* real;  // the real VFS's file, in the bytes right after this struct
  };

  static sqlite3_file* realOf(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

  static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    auto* wrapper = reinterpret_cast<File*>(file);
    wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
    wrapper->base.pMethods = nullptr;
    int rc = real->xOpen(real, name, wrapper->real, flags, outFlags);
    if (wrapper->real->pMethods) wrapper->base.pMethods = methods(wrapper->real->pMethods);
    return rc;
  }

  // Forwards everything to the real file, with the faults in front of reads, writes and growth.
  static const sqlite3_io_methods* methods(const sqlite3_io_methods* real) {
    static sqlite3_io_methods forward;
    static const sqlite3_io_methods* copiedFrom = nullptr;
    if (copiedFrom == real) return &forward;
    copiedFrom = real;
    forward = *real;
    forward.xClose = [](sqlite3_file* f) { return realOf(f)->pMethods->xClose(realOf(f)); };
    forward.xRead = [](sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
      if (readErrors) return SQLITE_IOERR_READ;
      return realOf(f)->pMethods->xRead(realOf(f), out, amount, offset);
    };
    forward.xWrite = [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
      if (full) return SQLITE_FULL;
      if (corruptWrites > 0 && corruptWrites-- > 0) return SQLITE_CORRUPT;
      if (writesBeforeError == 0) return SQLITE_IOERR_WRITE;
      if (writesBeforeError > 0) --writesBeforeError;
      return realOf(f)->pMethods->xWrite(realOf(f), data, amount, offset);
    };
    forward.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
      return realOf(f)->pMethods->xTruncate(realOf(f), size);
    };
    forward.xSync = [](sqlite3_file* f, int flags) { return realOf(f)->pMethods->xSync(realOf(f), flags); };
    forward.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
      return realOf(f)->pMethods->xFileSize(realOf(f), size);
    };
    forward.xLock = [](sqlite3_file* f, int lock) { return realOf(f)->pMethods->xLock(realOf(f), lock); };
    forward.xUnlock = [](sqlite3_file* f, int lock) { return realOf(f)->pMethods->xUnlock(realOf(f), lock); };
    forward.xCheckReservedLock = [](sqlite3_file* f, int* out) {
      return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
    };
    forward.xFileControl = [](sqlite3_file* f, int op, void* arg) {
      return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
    };
    forward.xSectorSize = [](sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); };
    forward.xDeviceCharacteristics = [](sqlite3_file* f) {
      return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
    };
    if (real->iVersion >= 2) {
      forward.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return realOf(f)->pMethods->xShmMap(realOf(f), page, size, extend, out);
      };
      forward.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
        return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
      };
      forward.xShmBarrier = [](sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); };
      forward.xShmUnmap = [](sqlite3_file* f, int drop) { return realOf(f)->pMethods->xShmUnmap(realOf(f), drop); };
    }
    if (real->iVersion >= 3) {
      forward.xFetch = [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
        if (readErrors) return SQLITE_IOERR_READ;
        return realOf(f)->pMethods->xFetch(realOf(f), offset, amount, out);
      };
      forward.xUnfetch = [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
        return realOf(f)->pMethods->xUnfetch(realOf(f), offset, page);
      };
    }
    return &forward;
  }

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
};

}  // namespace eng::test
