// The balance reader on any stored text: it agrees with a plain reference parser, never
// crashes, reads an invalid text as 0 and leaves it stored as it was; a valid balance survives
// a write and a read, and any 64-bit value survives its text form.
#include "persistence/decimal_text.h"
#include "persistence/save_load_manager.h"
#include "platform/log.h"
#include "platform/prefs/memory_pref_store.h"
#include "platform/prefs/prefs.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace {

const bool g_quiet = (platform::Log::SetQuiet(true), true);
platform::MemoryPrefStore g_store;
const bool g_bound = (platform::Prefs::Bind(&g_store), true);

void Require(bool ok) {
    if (!ok) std::abort();
}

// An optional '-', one or more ASCII digits, within 64 bits; counted in 128 bits.
std::optional<int64_t> Reference(const std::string& s) {
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && s[i] == '-') {
        negative = true;
        ++i;
    }
    if (i == s.size()) return std::nullopt;
    __int128 v = 0;
    const __int128 limit = static_cast<__int128>(std::numeric_limits<int64_t>::max()) + 1;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
        v = v * 10 + (s[i] - '0');
        if (v > limit) return std::nullopt;
    }
    if (negative) v = -v;
    if (v > std::numeric_limits<int64_t>::max()) return std::nullopt;
    return static_cast<int64_t>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<int64_t> expected = Reference(text);
    Require(DecimalText::Parse(text) == expected);

    g_store.Clear();
    platform::Prefs::SetString("Currency_Coins", text);
    const int64_t read = SaveLoadManager::GetCurrency("Coins");
    Require(read == expected.value_or(0));
    Require(platform::Prefs::GetString("Currency_Coins") == text);

    SaveLoadManager::SetCurrency("Coins", read);
    const std::string written = platform::Prefs::GetString("Currency_Coins");
    Require(written == DecimalText::Format(read));
    Require(SaveLoadManager::GetCurrency("Coins") == read);
    Require(DecimalText::Format(*DecimalText::Parse(written)) == written);

    if (size >= 8) {
        int64_t raw;
        std::memcpy(&raw, data, 8);
        Require(DecimalText::Parse(DecimalText::Format(raw)) == raw);
    }
    return 0;
}
