// Heap allocations (operator new) made by the calling thread since it started; linked into a benchmark, it
// replaces the global operator new and delete of that program.
#pragma once

#include <cstddef>

namespace bench {
size_t allocationsOnThisThread();
}  // namespace bench
