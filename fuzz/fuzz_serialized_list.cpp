// The serialized-list reader on any stored text, for each element kind the game uses: it
// never crashes, an unreadable text loads as an empty list, and what it loads survives a
// save and a second load unchanged. The first byte picks the element kind.
#include "persistence/serialized_array.h"
#include "persistence/serialized_list.h"
#include "platform/log.h"
#include "platform/prefs/memory_pref_store.h"
#include "platform/prefs/prefs.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>

namespace {

using Vardo::Helpers::SerializedArray;
using Vardo::Helpers::SerializedList;

// The struct case of the element kinds. The defaulted == compares all three ints, which is what
// Same relies on when it compares two vectors of these.
struct SaveUnit {
    int id = 0;
    int count = 0;
    int level = 0;
    bool operator==(const SaveUnit&) const = default;
    static constexpr auto serializedFields() {
        using Vardo::Helpers::Field;
        return std::make_tuple(Field("id", &SaveUnit::id), Field("count", &SaveUnit::count),
                               Field("level", &SaveUnit::level));
    }
};

// Namespace-scope objects in one source file are initialised from top to bottom, so logging is
// quiet and g_store is built before g_bound hands out its address. The comma expression only gives
// each call a value to initialise a constant with.
const bool g_quiet = (platform::Log::SetQuiet(true), true);
platform::MemoryPrefStore g_store;
const bool g_bound = (platform::Prefs::Bind(&g_store), true);

void Require(bool ok) {
    if (!ok) std::abort();
}

// Floats are compared by their bytes because NaN is not equal to itself: with ==, a NaN that came
// through unchanged would count as a difference. The empty check keeps a possibly null data() away
// from memcmp.
bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * 4) == 0);
}
template <class T>
bool Same(const std::vector<T>& a, const std::vector<T>& b) {
    return a == b;
}
// A non-template overload is preferred over the template, so float lists get the bitwise
// comparison.
bool Same(const std::vector<float>& a, const std::vector<float>& b) {
    return SameBits(a, b);
}
bool Same(const std::vector<SerializedArray<int>>& a, const std::vector<SerializedArray<int>>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].array != b[i].array) return false;
    return true;
}

template <class T>
void RoundTrip(const std::string& text) {
    // The store outlives a single input, so it is emptied here to keep one input's keys from
    // affecting the next.
    g_store.Clear();
    platform::Prefs::SetString("stored", text);
    SerializedList<T> first;
    first.Add(T{});  // Load must replace what was there
    first.Load("stored");

    std::string why;
    std::optional<SerializedList<T>> direct = SerializedList<T>::FromJson(text, why);
    // The error text must be filled exactly when parsing fails; a result with a message, or a
    // failure without one, aborts.
    Require(direct.has_value() == why.empty());
    if (direct)
        Require(Same(direct->list, first.list));
    else
        Require(first.Count() == 0);

    // The saved text need not equal the input, which may be spaced or ordered differently. What
    // must hold is that the saved form is stable: loading it and writing it again gives the same
    // characters.
    first.Save("again");
    const std::string saved = platform::Prefs::GetString("again");
    SerializedList<T> second;
    SerializedList<T>::LoadStatic(second, "again");
    Require(Same(first.list, second.list));
    Require(second.ToJson() == saved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An empty input has no byte to pick a kind with. A single byte is valid and tests the empty
    // text.
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 5) {
        case 0:
            RoundTrip<int>(text);
            break;
        case 1:
            RoundTrip<SaveUnit>(text);
            break;
        case 2:
            RoundTrip<float>(text);
            break;
        case 3:
            RoundTrip<std::string>(text);
            break;
        case 4:
            RoundTrip<SerializedArray<int>>(text);
            break;
    }
    return 0;
}
