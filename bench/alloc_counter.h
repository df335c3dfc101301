#pragma once
// Counts heap allocations made through operator new (and whatever a library routes to it),
// so benchmarks can report allocations per steady-state frame.
//
// With LOOTWAVE_BENCH_ALLOC_TRACE=1 in the environment the counter also notes the call stack of
// every allocation, so that a scenario can print where its steady frames allocate: a frame's
// stacks are kept or dropped once the frame is known to be steady or not.
#include <cstddef>
#include <cstdint>

namespace bench_support {
/// Allocations since the process started.
uint64_t AllocationCount();

/// True when allocation stacks are being noted.
bool AllocationTraceOn();
/// Starts noting the stacks of a frame's allocations; returns the point to drop back to.
size_t AllocationTraceBegin();
/// Stops noting; keeps the frame's stacks only when `keep` (a steady frame).
void AllocationTraceEnd(size_t mark, bool keep);
/// Prints the noted stacks to stderr, the most frequent first, under `title`, and forgets them.
void AllocationTracePrint(const char* title);
}  // namespace bench_support
