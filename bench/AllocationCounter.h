// Counts the heap allocations of this program: the benchmarks and the allocation test link a
// replacement of the global operator new that counts every call made on this thread.
#pragma once

#include <cstdint>

namespace gridhold::bench {
// Allocations made on the calling thread so far.
std::uint64_t AllocationCount();
}  // namespace gridhold::bench
