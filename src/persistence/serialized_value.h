#pragma once
// How an element of a serialized container is written to and read from JSON. Supported:
// int, float, bool, std::string, the containers themselves, and records that list their
// fields with a static serializedFields(), for example
//
//   struct SaveUnit {
//       int id = 0, count = 0, level = 0;
//       static constexpr auto serializedFields() {
//           using Vardo::Helpers::Field;
//           return std::make_tuple(Field("id", &SaveUnit::id), Field("count", &SaveUnit::count),
//                                  Field("level", &SaveUnit::level));
//       }
//   };
//
// A record is written as an object with its keys in list order; read back, a missing key
// keeps the field's default and a value of the wrong type rejects the record. Numbers are
// read strictly (an int must be a whole number within 32 bits, a float must stay finite); a
// float that is not finite is written as null, which no reader takes.
#include "persistence/json_numbers.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <typeinfo>

namespace Vardo::Helpers {

using Json = nlohmann::ordered_json;

/// One named member of a record.
template <class C, class M>
struct SerializedField {
    const char* name;
    M C::*member;
};

template <class C, class M>
constexpr SerializedField<C, M> Field(const char* name, M C::*member) {
    return {name, member};
}

/// Write(value) gives the JSON value; Read(json, out) fills `out` and is false for a value
/// that is not one of T.
template <class T>
struct SerializedValue;

template <>
struct SerializedValue<int> {
    static Json Write(int v) { return Json(v); }
    [[nodiscard]] static bool Read(const Json& j, int& out) {
        std::optional<int32_t> v = JsonNumbers::ToInt32(j);
        if (v) out = *v;
        return v.has_value();
    }
};

template <>
struct SerializedValue<float> {
    static Json Write(float v) { return JsonNumbers::FromFloat(v); }
    [[nodiscard]] static bool Read(const Json& j, float& out) {
        std::optional<float> v = JsonNumbers::ToFloat(j);
        if (v) out = *v;
        return v.has_value();
    }
};

template <>
struct SerializedValue<bool> {
    static Json Write(bool v) { return Json(v); }
    [[nodiscard]] static bool Read(const Json& j, bool& out) {
        if (!j.is_boolean()) return false;
        out = j.get<bool>();
        return true;
    }
};

template <>
struct SerializedValue<std::string> {
    static Json Write(const std::string& v) { return Json(v); }
    [[nodiscard]] static bool Read(const Json& j, std::string& out) {
        if (!j.is_string()) return false;
        out = j.get_ref<const std::string&>();
        return true;
    }
};

template <class T>
concept SerializedRecord = requires {
    T::serializedFields();
};

template <class T>
requires SerializedRecord<T>
struct SerializedValue<T> {
    static Json Write(const T& v) {
        Json j = Json::object();
        std::apply(
            [&](const auto&... f) {
                ((j[f.name] = SerializedValue<std::remove_cvref_t<decltype(v.*f.member)>>::Write(
                      v.*f.member)),
                 ...);
            },
            T::serializedFields());
        return j;
    }
    [[nodiscard]] static bool Read(const Json& j, T& out) {
        if (!j.is_object()) return false;
        return std::apply(
            [&](const auto&... f) {
                auto one = [&](const auto& field) {
                    auto it = j.find(field.name);
                    if (it == j.end()) return true;
                    using M = std::remove_cvref_t<decltype(out.*field.member)>;
                    return SerializedValue<M>::Read(*it, out.*field.member);
                };
                return (one(f) && ...);
            },
            T::serializedFields());
    }
};

namespace detail {
/// Logs that the list stored under `keyword` could not be read and loads as empty.
void LogUnreadableList(std::string_view keyword, std::string_view why);
/// The readable name of a type ("int", "Vardo::Cards::Card::SaveUnit").
std::string TypeName(const std::type_info& type);
/// The type name of an array of `element`: "int[]" and the like.
inline std::string ArrayTypeName(const std::type_info& element) {
    return TypeName(element) + "[]";
}
/// Logs an index outside a container; fails loudly in debug builds and tests.
void ReportOutOfRange(const char* container, int index, size_t size);
/// The compact text of a JSON value (invalid UTF-8 replaced, never throwing).
std::string Compact(const Json& j);
/// Parses `text`; none with `why` filled when it is not JSON.
[[nodiscard]] std::optional<Json> ParseJson(std::string_view text, std::string& why);

/// What an out-of-range index reads and writes: a fresh default each time, never an element.
template <class T>
T& Scratch() {
    static T scratch;
    scratch = T{};
    return scratch;
}
}  // namespace detail

}  // namespace Vardo::Helpers
