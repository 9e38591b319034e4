// Heap allocations (operator new) made by the calling thread since it started; linked into a benchmark, it
// replaces the global operator new and delete of that program.
#pragma once

#include <cstddef>

namespace bench {
size_t allocationsOnThisThread();
// Those the GL driver's own code made (its shader compiler), told apart from ours by the caller's address.
size_t driverAllocationsOnThisThread();
// Looks up where the driver's libraries are loaded; call once the GL context exists.
void noteDriverLibraries();
// Off: the C++ library's allocations are not traced back to the driver. A stack walk through the driver reads
// its unwind tables, pages a measure of resident memory would count as the game's.
void walkStacksForDriverAllocations(bool on);
// While on, each allocation of the calling thread prints its call stack on stderr.
void traceAllocations(bool on);
}  // namespace bench
