/*
 * Holds the non-template helpers that the serialized containers share: turning JSON into text and
 * back, naming types, and logging lists that cannot be read or indexes out of range. Bad text
 * comes back as an empty optional with a reason, so no parse exception reaches a container's load.
 */
#include "persistence/serialized_value.h"

#include "platform/assert.h"
#include "platform/log.h"
#include "platform/object.h"

namespace Vardo::Helpers::detail {

void LogUnreadableList(std::string_view keyword, std::string_view why) {
    // The reason is cut to 160 bytes to keep the log line short; an empty one is fine here.
    platform::Log::Error(
        "SerializedList: \"{}\" does not hold a stored list ({}); loading an "
        "empty list",
        keyword, why.substr(0, 160));
}

std::string TypeName(const std::type_info& type) {
    return platform::TypeName(type);
}

void ReportOutOfRange(const char* container, int index, size_t size) {
    (void)LW_ASSERT(false,
                    fmt::format("{} index {} is out of range (size {})", container, index, size));
}

std::string Compact(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<Json> ParseJson(std::string_view text, std::string& why) {
    try {
        // On success `why` stays as the caller passed it.
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // The library's message quotes what it last read; a log line never echoes stored text.
        why = "not valid JSON (a syntax error at byte " + std::to_string(e.byte) + ")";
        return std::nullopt;
    } catch (const Json::exception&) {
        why = "not valid JSON";
        return std::nullopt;
    }
}

}  // namespace Vardo::Helpers::detail
