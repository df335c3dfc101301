/*
 * Picks the store behind the static preference calls: the bound one, or a memory store created on
 * first need. Bind swaps a plain pointer, so a bound store must be unbound before it is destroyed.
 */
#include "platform/prefs/prefs.h"

#include "platform/log.h"
#include "platform/prefs/memory_pref_store.h"

namespace platform {

namespace {
PrefStore* g_bound = nullptr;
}  // namespace

PrefStore& Prefs::Store() {
    if (g_bound) return *g_bound;
    static MemoryPrefStore fallback;
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log::Warning("Prefs: no store is bound; preferences live in memory only");
    }
    return fallback;
}

PrefStore* Prefs::Bind(PrefStore* store) {
    PrefStore* previous = g_bound;
    g_bound = store;
    return previous;
}

}  // namespace platform
