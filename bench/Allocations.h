// Heap allocations (operator new) made by the calling thread since it started; linked into a benchmark, it
// replaces the global operator new and delete of that program.
#pragma once

#include <cstddef>

namespace bench {
size_t allocationsOnThisThread();
// While on, each allocation of the calling thread prints its call stack on stderr.
void traceAllocations(bool on);
}  // namespace bench
