// Stands in for SQLite's header on the include path of every layer above the engine: the
// preference database belongs to src/platform/prefs; game code stores values through
// platform::Prefs.
#error "sqlite3.h is the engine layer's (src/platform/prefs); game code uses platform/prefs/prefs.h"
