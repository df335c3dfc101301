#pragma once
// Counts heap allocations made through operator new (and whatever a library routes to it),
// so benchmarks can report allocations per steady-state frame.
#include <cstdint>

namespace bench_support {
/// Allocations since the process started.
uint64_t AllocationCount();
}  // namespace bench_support
