// Counts the heap allocations each thread makes through operator new, so a benchmark can tell how many a
// frame costs the main thread. The driver's and the C library's own allocations are not ours to change and are
// left out: the C library's mallocs never come here, and the GL driver's C++ (its shader compiler) is told
// apart by where the call comes from — an operator new called from inside the driver's libraries is counted
// on its own (driverAllocationsOnThisThread), not as ours.
#include "bench/Allocations.h"

#include <execinfo.h>
#include <link.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include <cstdlib>
#include <new>

namespace {
thread_local size_t allocations = 0, driverAllocations = 0;
thread_local bool tracing = false, inTrace = false;

// The address ranges of the GL driver's loaded libraries (Mesa's DRI driver and the LLVM it compiles shaders
// with), refreshed by noteDriverLibraries() since the driver is loaded with the GL context.
struct Range {
  uintptr_t begin = 0, end = 0;
};
constexpr size_t kMaxRanges = 32;
Range driverRanges[kMaxRanges], libraryRanges[kMaxRanges];  // the driver's; the C++ library's
size_t driverRangeCount = 0, libraryRangeCount = 0;

bool isDriverLibrary(const char* name) {
  return name && (std::strstr(name, "_dri.so") || std::strstr(name, "libLLVM") || std::strstr(name, "libgallium"));
}

int noteLibrary(dl_phdr_info* info, size_t, void*) {
  const bool driver = isDriverLibrary(info->dlpi_name);
  if (!driver && !(info->dlpi_name && std::strstr(info->dlpi_name, "libstdc++"))) return 0;
  Range* ranges = driver ? driverRanges : libraryRanges;
  size_t& count = driver ? driverRangeCount : libraryRangeCount;
  for (int i = 0; i < info->dlpi_phnum && count < kMaxRanges; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
    const uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
    ranges[count++] = {begin, begin + segment.p_memsz};
  }
  return 0;
}

bool within(const Range* ranges, size_t count, const void* address) {
  const auto at = reinterpret_cast<uintptr_t>(address);
  for (size_t i = 0; i < count; ++i)
    if (at >= ranges[i].begin && at < ranges[i].end) return true;
  return false;
}

// The driver's own code, or the C++ library's called by it (a string the shader compiler grows): for the
// latter the stack is walked, which only such allocations pay for.
bool walkStacks = true;

bool calledFromDriver(const void* caller) {
  if (within(driverRanges, driverRangeCount, caller)) return true;
  if (!walkStacks || inTrace || !within(libraryRanges, libraryRangeCount, caller)) return false;
  inTrace = true;  // backtrace may allocate the first time
  void* frames[8];
  const int depth = backtrace(frames, 8);
  inTrace = false;
  for (int i = 2; i < depth; ++i) {
    if (within(driverRanges, driverRangeCount, frames[i])) return true;
    if (!within(libraryRanges, libraryRangeCount, frames[i])) return false;  // the first caller outside it
  }
  return false;
}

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

// Counts one allocation as ours or the driver's; only ours are traced.
void count(const void* caller) {
  if (calledFromDriver(caller)) {
    ++driverAllocations;
    return;
  }
  ++allocations;
  trace();
}

void* allocate(size_t bytes, const void* caller) {
  count(caller);
  if (void* p = std::malloc(bytes ? bytes : 1)) return p;
  throw std::bad_alloc();
}

void* allocateAligned(size_t bytes, std::align_val_t alignment, const void* caller) {
  count(caller);
  const auto align = static_cast<size_t>(alignment);
  if (void* p = std::aligned_alloc(align, (bytes + align - 1) / align * align)) return p;
  throw std::bad_alloc();
}
}  // namespace

namespace bench {
size_t allocationsOnThisThread() { return allocations; }
size_t driverAllocationsOnThisThread() { return driverAllocations; }
void walkStacksForDriverAllocations(bool on) { walkStacks = on; }
void noteDriverLibraries() {
  driverRangeCount = libraryRangeCount = 0;
  dl_iterate_phdr(noteLibrary, nullptr);
}
void traceAllocations(bool on) { tracing = on; }
}  // namespace bench

void* operator new(size_t bytes) { return allocate(bytes, __builtin_return_address(0)); }
void* operator new[](size_t bytes) { return allocate(bytes, __builtin_return_address(0)); }
void* operator new(size_t bytes, const std::nothrow_t&) noexcept { return std::malloc(bytes ? bytes : 1); }
void* operator new[](size_t bytes, const std::nothrow_t&) noexcept { return std::malloc(bytes ? bytes : 1); }
void* operator new(size_t bytes, std::align_val_t alignment) {
  return allocateAligned(bytes, alignment, __builtin_return_address(0));
}
void* operator new[](size_t bytes, std::align_val_t alignment) {
  return allocateAligned(bytes, alignment, __builtin_return_address(0));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { std::free(p); }
