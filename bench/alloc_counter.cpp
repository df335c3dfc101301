/*
 * Replaces the global operator new and delete with malloc and free, adding one to a shared counter
 * on each allocation and, while tracing is armed, storing the call stack in a table. A benchmark
 * reads the counter before and after its frames and takes the difference. For stacks,
 * AllocationTraceBegin arms the table and hands out a mark, AllocationTraceEnd disarms it and
 * either keeps the new entries or rolls back to the mark, and AllocationTracePrint groups what
 * remains and empties it.
 */
#include "alloc_counter.h"

#include <execinfo.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace {

std::atomic<uint64_t> g_allocs{0};

// Stacks live in a fixed table made before the first traced allocation, so that noting one
// allocates nothing; past its end further stacks are only counted.
constexpr size_t kDepth = 40;
constexpr size_t kStacks = 4096;
struct Stack {
    std::array<void*, kDepth> frames;
    int depth;
};

struct Trace {
    bool on = false;
    bool armed = false;
    Stack* stacks = nullptr;
    size_t used = 0;
    uint64_t lost = 0, lostAtBegin = 0;
};

Trace& TraceState() {
    static Trace trace = [] {
        Trace t;
        const char* env = std::getenv("LOOTWAVE_BENCH_ALLOC_TRACE");
        if (env && *env && std::strcmp(env, "0") != 0) {
            // calloc and not new: operator new calls Note, which would enter this static's
            // initialiser again while it is still running.
            t.stacks = static_cast<Stack*>(std::calloc(kStacks, sizeof(Stack)));
            void* warm[2];
            backtrace(warm, 2);  // loads the unwinder now, not inside a traced allocation
            // Stays false when the table could not be allocated, so Begin never arms and Note
            // never writes through a null pointer.
            t.on = t.stacks != nullptr;
        }
        return t;
    }();
    return trace;
}

// Stops recursion: an allocation made while a stack is being taken or printed is still counted but
// not noted.
thread_local bool t_inTrace = false;

void Note() {
    if (t_inTrace) return;
    Trace& t = TraceState();
    if (!t.armed) return;
    t_inTrace = true;
    if (t.used < kStacks) {
        Stack& s = t.stacks[t.used++];
        s.depth = backtrace(s.frames.data(), static_cast<int>(kDepth));
    } else {
        ++t.lost;
    }
    t_inTrace = false;
}

void* Counted(std::size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    Note();
    // malloc(0) may return null, which the throwing operators would take for exhausted memory, so
    // zero bytes become one.
    return std::malloc(n ? n : 1);
}

}  // namespace

namespace bench_support {

uint64_t AllocationCount() {
    return g_allocs.load(std::memory_order_relaxed);
}

bool AllocationTraceOn() {
    return TraceState().on;
}

size_t AllocationTraceBegin() {
    Trace& t = TraceState();
    t.armed = t.on;
    t.lostAtBegin = t.lost;
    return t.used;
}

void AllocationTraceEnd(size_t mark, bool keep) {
    Trace& t = TraceState();
    t.armed = false;
    if (keep) return;
    // The table is used like a stack: with a mark of 10 and four stacks noted since, used falls
    // from 14 back to 10 and the next frame overwrites them.
    if (mark < t.used) t.used = mark;
    t.lost = t.lostAtBegin;
}

void AllocationTracePrint(const char* title) {
    Trace& t = TraceState();
    if (!t.on) return;
    t_inTrace = true;
    std::map<std::vector<void*>, int> counts;
    for (size_t i = 0; i < t.used; ++i) {
        // Frame 0 is operator new (the counting is inlined into it): left out.
        const Stack& s = t.stacks[i];
        // The min keeps the range valid for an empty stack; a depth of 12 gives a key of 11
        // frames.
        std::vector<void*> key(s.frames.begin() + std::min(1, s.depth), s.frames.begin() + s.depth);
        ++counts[key];
    }
    std::vector<std::pair<int, std::vector<void*>>> sorted;
    for (auto& [k, n] : counts) sorted.emplace_back(n, k);
    std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.first > b.first; });
    std::fprintf(stderr, "== steady-frame allocations of %s: %zu noted, %llu past the table\n",
                 title, t.used, static_cast<unsigned long long>(t.lost));
    for (auto& [n, frames] : sorted) {
        std::fprintf(stderr, "-- %d x\n", n);
        // Descriptor 2 is stderr. This variant writes straight to it and returns no allocated
        // array to free.
        backtrace_symbols_fd(frames.data(), static_cast<int>(frames.size()), 2);
    }
    t.used = 0;
    t.lost = 0;
    t_inTrace = false;
}

}  // namespace bench_support

void* operator new(std::size_t n) {
    if (void* p = Counted(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = Counted(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return Counted(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return Counted(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
