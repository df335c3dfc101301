// The game-data reader on any text: it never crashes, and what it loads survives a save and
// a second load bit for bit, with nothing dropped the second time.
#include "persistence/game_data_json.h"
#include "platform/log.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {
static_assert(sizeof(gameData) == 14 * 4, "compared bytewise: no padding");
const bool g_quiet = (platform::Log::SetQuiet(true), true);

void Require(bool ok) {
    if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    GameDataJson::Result first = GameDataJson::Parse(text);
    if (!first.data) {
        Require(!first.error.empty());
        return 0;
    }
    const std::string saved = GameDataJson::Write(*first.data);
    GameDataJson::Result second = GameDataJson::Parse(saved);
    Require(second.data.has_value());
    Require(second.dropped.empty());
    Require(std::memcmp(&*first.data, &*second.data, sizeof(gameData)) == 0);
    Require(GameDataJson::Write(*second.data) == saved);
    return 0;
}
