// Counts the heap allocations each thread makes through operator new, so a benchmark can tell how many a
// frame costs the main thread. The driver's and the C library's own mallocs are not ours to change and are
// left out.
#include "bench/Allocations.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

namespace {
thread_local size_t allocations = 0;
thread_local bool tracing = false, inTrace = false;

// The call stack of an allocation on stderr, to find what allocates in a frame that should not. The frames are
// offsets into the program (`game_bench(+0x70abd)`): `addr2line -f -C -e build/release/bench/game_bench 0x70abd`
// names them. (Exporting the program's symbols would name them here, but costs the process some 6 MB.)
void trace() {
  if (!tracing || inTrace) return;
  inTrace = true;
  void* frames[16];
  const int depth = backtrace(frames, 16);
  static const char kMark[] = "allocation:\n";
  (void)!write(2, kMark, sizeof kMark - 1);
  backtrace_symbols_fd(frames + 2, depth - 2, 2);
  inTrace = false;
}

void* allocate(size_t bytes) {
  ++allocations;
  trace();
  if (void* p = std::malloc(bytes ? bytes : 1)) return p;
  throw std::bad_alloc();
}

void* allocateAligned(size_t bytes, std::align_val_t alignment) {
  ++allocations;
  trace();
  const auto align = static_cast<size_t>(alignment);
  if (void* p = std::aligned_alloc(align, (bytes + align - 1) / align * align)) return p;
  throw std::bad_alloc();
}
}  // namespace

namespace bench {
size_t allocationsOnThisThread() { return allocations; }
void traceAllocations(bool on) { tracing = on; }
}  // namespace bench

void* operator new(size_t bytes) { return allocate(bytes); }
void* operator new[](size_t bytes) { return allocate(bytes); }
void* operator new(size_t bytes, const std::nothrow_t&) noexcept { return std::malloc(bytes ? bytes : 1); }
void* operator new[](size_t bytes, const std::nothrow_t&) noexcept { return std::malloc(bytes ? bytes : 1); }
void* operator new(size_t bytes, std::align_val_t alignment) { return allocateAligned(bytes, alignment); }
void* operator new[](size_t bytes, std::align_val_t alignment) { return allocateAligned(bytes, alignment); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { std::free(p); }
