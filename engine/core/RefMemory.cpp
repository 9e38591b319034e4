// The blocks engine objects live in. Sizes are rounded up to 16 bytes and each size has its own free list;
// blocks are cut from 64 KB chunks taken from the heap as the game first needs them and are never given
// back, so the memory is the most the game ever held at once of each size. Larger objects go to the heap.
// Lists are per thread (Refs are made on the main thread; a stray one elsewhere only keeps its own list).
// Under the address sanitizer every object goes to the heap, so it can still tell a use after free.
#include <cstddef>
#include <cstdint>
#include <new>

#include "engine/core/Ref.h"

namespace eng {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

constexpr size_t kGrain = 16;
constexpr size_t kLargestPooled = 1024;
constexpr size_t kClasses = kLargestPooled / kGrain;
constexpr size_t kChunkBytes = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

struct Lists {
  FreeBlock* free[kClasses] = {};
  std::byte* cursor = nullptr;  // the unused rest of the newest chunk
  std::byte* end = nullptr;
};

thread_local Lists lists;

size_t classOf(size_t bytes) { return (bytes + kGrain - 1) / kGrain - 1; }

void* take(size_t bytes) {
  const size_t index = classOf(bytes);
  if (FreeBlock* block = lists.free[index]) {
    lists.free[index] = block->next;
    return block;
  }
  const size_t size = (index + 1) * kGrain;
  if (lists.cursor == nullptr || size_t(lists.end - lists.cursor) < size) {
    // What is left of the old chunk is too small for this size and stays unused.
    lists.cursor = static_cast<std::byte*>(::operator new(kChunkBytes, std::align_val_t(kGrain)));
    lists.end = lists.cursor + kChunkBytes;
  }
  void* block = lists.cursor;
  lists.cursor += size;
  return block;
}

bool pooled(size_t bytes) { return kPooled && bytes > 0 && bytes <= kLargestPooled; }

}  // namespace

void* Ref::operator new(size_t bytes) {
  if (!pooled(bytes)) return ::operator new(bytes);
  return take(bytes);
}

void* Ref::operator new(size_t bytes, const std::nothrow_t&) noexcept {
  if (!pooled(bytes)) return ::operator new(bytes, std::nothrow);
  try {
    return take(bytes);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void Ref::operator delete(void* block, size_t bytes) noexcept {
  if (!block) return;
  if (!pooled(bytes)) {
    ::operator delete(block);
    return;
  }
  auto* freed = static_cast<FreeBlock*>(block);
  const size_t index = classOf(bytes);
  freed->next = lists.free[index];
  lists.free[index] = freed;
}

}  // namespace eng
