/* A power cut for tests, loaded with LD_PRELOAD into the real game: every write, truncation and sync of a file
 * under $POWERCUT_DIR is watched, and the bytes each one replaces are remembered until the file is next
 * synced. Once $POWERCUT_ARM names a file holding a number N, the N-th such operation from then on never
 * happens: instead every write not yet synced is taken back (the old bytes put back, the file cut to its
 * synced length) and the process ends at once with status 77, as if the machine had lost power. Where
 * $POWERCUT_TRACE names a file, the operation cut and the file it was for are written there first.
 *
 * Renames, links and deletions are taken as durable when they return (the file system journals them); the
 * settings store's -shm is left out: SQLite rebuilds it after a crash. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

enum { kMostFiles = 64, kCutStatus = 77 };

struct Undo {
  off_t offset;
  size_t size;
  char* bytes; /* what was there before the write */
  struct Undo* earlier;
};

struct Watched {
  dev_t dev;
  ino_t ino;
  int fd;             /* our own descriptor, so the file can be put back even after the game closed its own */
  char name[NAME_MAX + 1]; /* the file's name, for the trace */
  off_t syncedSize;   /* the length at the last sync (or when first seen) */
  struct Undo* undo;  /* newest first */
};

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static struct Watched files[kMostFiles];
static int fileCount;
static long countdown = -1; /* operations left before the cut, once armed */

static ssize_t (*realWrite)(int, const void*, size_t);
static ssize_t (*realPwrite)(int, const void*, size_t, off_t);
static ssize_t (*realPwrite64)(int, const void*, size_t, off64_t);
static ssize_t (*realWritev)(int, const struct iovec*, int);
static int (*realFtruncate)(int, off_t);
static int (*realFtruncate64)(int, off64_t);
static int (*realFsync)(int);
static int (*realFdatasync)(int);

static void resolve(void) {
  if (realWrite) return;
  realWrite = dlsym(RTLD_NEXT, "write");
  realPwrite = dlsym(RTLD_NEXT, "pwrite");
  realPwrite64 = dlsym(RTLD_NEXT, "pwrite64");
  realWritev = dlsym(RTLD_NEXT, "writev");
  realFtruncate = dlsym(RTLD_NEXT, "ftruncate");
  realFtruncate64 = dlsym(RTLD_NEXT, "ftruncate64");
  realFsync = dlsym(RTLD_NEXT, "fsync");
  realFdatasync = dlsym(RTLD_NEXT, "fdatasync");
}

static int endsWith(const char* text, const char* end) {
  size_t a = strlen(text), b = strlen(end);
  return a >= b && strcmp(text + a - b, end) == 0;
}

/* The watched file behind fd, added on first sight; NULL for a file outside the folder. */
static struct Watched* watched(int fd) {
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return NULL;
  for (int i = 0; i < fileCount; ++i)
    if (files[i].dev == info.st_dev && files[i].ino == info.st_ino) return &files[i];
  const char* folder = getenv("POWERCUT_DIR");
  if (!folder || !*folder || fileCount == kMostFiles) return NULL;
  char link[64], path[PATH_MAX + 1];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t length = readlink(link, path, PATH_MAX);
  if (length <= 0) return NULL;
  path[length] = '\0';
  size_t prefix = strlen(folder);
  if (strncmp(path, folder, prefix) != 0 || (path[prefix] != '/' && path[prefix] != '\0')) return NULL;
  if (endsWith(path, "-shm")) return NULL;
  struct Watched* file = &files[fileCount++];
  file->dev = info.st_dev;
  file->ino = info.st_ino;
  file->fd = open(path, O_RDWR | O_CLOEXEC);
  const char* base = strrchr(path, '/');
  snprintf(file->name, sizeof file->name, "%.255s", base ? base + 1 : path);
  file->syncedSize = info.st_size;
  file->undo = NULL;
  return file;
}

static void remember(struct Watched* file, off_t offset, size_t size) {
  struct stat info;
  if (fstat(file->fd, &info) != 0 || offset >= info.st_size) return; /* past the end: the length covers it */
  if ((off_t)size > info.st_size - offset) size = (size_t)(info.st_size - offset);
  struct Undo* undo = malloc(sizeof *undo);
  undo->bytes = malloc(size ? size : 1);
  undo->offset = offset;
  undo->size = (size_t)pread(file->fd, undo->bytes, size, offset);
  undo->earlier = file->undo;
  file->undo = undo;
}

static void forget(struct Watched* file) {
  while (file->undo) {
    struct Undo* earlier = file->undo->earlier;
    free(file->undo->bytes);
    free(file->undo);
    file->undo = earlier;
  }
  struct stat info;
  if (fstat(file->fd, &info) == 0) file->syncedSize = info.st_size;
}

static void powerCut(const char* operation, const struct Watched* cut) {
  const char* trace = getenv("POWERCUT_TRACE");
  FILE* out = trace && *trace ? fopen(trace, "w") : NULL;
  if (out) {
    fprintf(out, "%s %s\n", operation, cut->name);
    fclose(out);
  }
  for (int i = 0; i < fileCount; ++i) {
    for (struct Undo* undo = files[i].undo; undo; undo = undo->earlier)
      realPwrite(files[i].fd, undo->bytes, undo->size, undo->offset);
    realFtruncate(files[i].fd, files[i].syncedSize);
  }
  _exit(kCutStatus);
}

/* Counts one operation once armed; cuts the power at the chosen one (never returns then). */
static void tick(const char* operation, const struct Watched* file) {
  if (countdown < 0) {
    const char* arm = getenv("POWERCUT_ARM");
    FILE* file = arm && *arm ? fopen(arm, "r") : NULL;
    if (!file) return;
    if (fscanf(file, "%ld", &countdown) != 1) countdown = -1;
    fclose(file);
    if (countdown < 0) return;
  }
  if (--countdown <= 0) powerCut(operation, file);
}

static off_t writeOffset(int fd) {
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0 && (flags & O_APPEND)) {
    struct stat info;
    return fstat(fd, &info) == 0 ? info.st_size : 0;
  }
  return lseek(fd, 0, SEEK_CUR);
}

/* Every watched change: counted, its old bytes remembered, then made. */
#define WATCH(fd, offset, size, call)              \
  resolve();                                       \
  pthread_mutex_lock(&lock);                       \
  struct Watched* file = watched(fd);              \
  if (file) {                                      \
    tick("write", file);                           \
    remember(file, (offset), (size));              \
  }                                                \
  __typeof__(call) result = call;                  \
  int saved = errno;                               \
  pthread_mutex_unlock(&lock);                     \
  errno = saved;                                   \
  return result;

ssize_t write(int fd, const void* data, size_t size) { WATCH(fd, writeOffset(fd), size, realWrite(fd, data, size)) }
ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
  WATCH(fd, offset, size, realPwrite(fd, data, size, offset))
}
ssize_t pwrite64(int fd, const void* data, size_t size, off64_t offset) {
  WATCH(fd, offset, size, realPwrite64(fd, data, size, offset))
}
ssize_t writev(int fd, const struct iovec* parts, int count) {
  size_t size = 0;
  for (int i = 0; i < count; ++i) size += parts[i].iov_len;
  WATCH(fd, writeOffset(fd), size, realWritev(fd, parts, count))
}

static int truncateWatched(int fd, off_t length, int (*real)(int, off_t)) {
  resolve();
  pthread_mutex_lock(&lock);
  struct Watched* file = watched(fd);
  if (file) {
    tick("truncate", file);
    struct stat info;
    if (fstat(fd, &info) == 0 && length < info.st_size) remember(file, length, (size_t)(info.st_size - length));
  }
  int result = real(fd, length);
  int saved = errno;
  pthread_mutex_unlock(&lock);
  errno = saved;
  return result;
}

int ftruncate(int fd, off_t length) {
  resolve();
  return truncateWatched(fd, length, realFtruncate);
}
int ftruncate64(int fd, off64_t length) {
  resolve();
  return truncateWatched(fd, (off_t)length, (int (*)(int, off_t))realFtruncate64);
}

static int syncWatched(int fd, int (*real)(int)) {
  resolve();
  pthread_mutex_lock(&lock);
  struct Watched* file = watched(fd);
  if (file) tick("sync", file);
  int result = real(fd);
  int saved = errno;
  if (file && result == 0) forget(file);
  pthread_mutex_unlock(&lock);
  errno = saved;
  return result;
}

int fsync(int fd) {
  resolve();
  return syncWatched(fd, realFsync);
}
int fdatasync(int fd) {
  resolve();
  return syncWatched(fd, realFdatasync);
}
