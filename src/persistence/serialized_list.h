#pragma once
// A list that stores itself under a preference key as compact JSON: {"list":[...]}.
#include "persistence/serialized_value.h"
#include "platform/prefs/prefs.h"

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Vardo::Helpers {

template <class T>
class SerializedList {
    static_assert(!std::is_same_v<T, bool>, "a list of flags has no element references");

public:
    std::vector<T> list;

    /// A new, empty list.
    SerializedList() = default;
    /// Wraps the given elements (the wrapper holds them from here on).
    explicit SerializedList(std::vector<T> _list) : list(std::move(_list)) {}

    int Count() const { return static_cast<int>(list.size()); }
    /// The element at `index`; an index outside the list is a caller error (fails loudly in
    /// debug builds; in release it is logged and reads and writes a scratch value).
    T& operator[](int index) {
        if (index >= 0 && static_cast<size_t>(index) < list.size()) return list[index];
        detail::ReportOutOfRange("SerializedList", index, list.size());
        return detail::Scratch<T>();
    }
    const T& operator[](int index) const { return const_cast<SerializedList&>(*this)[index]; }
    void Add(T item) { list.push_back(std::move(item)); }
    operator std::vector<T>&() { return list; }
    operator const std::vector<T>&() const { return list; }

    /// Stores this list as the string value of `keyword`, replacing any earlier value.
    void Save(std::string_view keyword) const { platform::Prefs::SetString(keyword, ToJson()); }
    /// Reads the list stored under `keyword`; empty when the key is absent, and empty with an
    /// error log when the stored text is not a list of T.
    void Load(std::string_view keyword) { list = std::move(Read(keyword).list); }
    static void SaveStatic(const SerializedList& list, std::string_view keyword) {
        list.Save(keyword);
    }
    static void LoadStatic(SerializedList& list, std::string_view keyword) { list = Read(keyword); }

    /// The compact JSON text: {"list":[...]}.
    std::string ToJson() const {
        return detail::Compact(SerializedValue<SerializedList>::Write(*this));
    }
    /// The list a JSON text holds; none with `why` filled when it is not a list of T.
    static std::optional<SerializedList> FromJson(std::string_view text, std::string& why) {
        std::optional<Json> j = detail::ParseJson(text, why);
        if (!j) return std::nullopt;
        SerializedList out;
        if (!SerializedValue<SerializedList>::Read(*j, out, &why)) return std::nullopt;
        return out;
    }

private:
    static SerializedList Read(std::string_view keyword) {
        if (!platform::Prefs::HasKey(keyword)) return {};
        std::string why;
        if (std::optional<SerializedList> read = FromJson(platform::Prefs::GetString(keyword), why))
            return std::move(*read);
        detail::LogUnreadableList(keyword, why);
        return {};
    }
};

template <class T>
struct SerializedValue<SerializedList<T>> {
    static Json Write(const SerializedList<T>& v) {
        Json items = Json::array();
        for (const T& item : v.list) items.push_back(SerializedValue<T>::Write(item));
        Json j = Json::object();
        j["list"] = std::move(items);
        return j;
    }
    [[nodiscard]] static bool Read(const Json& j, SerializedList<T>& out,
                                   std::string* why = nullptr) {
        auto fail = [&](std::string reason) {
            if (why) *why = std::move(reason);
            return false;
        };
        if (!j.is_object())
            return fail(std::string("the JSON text is ") + j.type_name() + ", not an object");
        auto it = j.find("list");
        if (it == j.end()) return fail("no \"list\" key");
        if (!it->is_array())
            return fail(std::string("\"list\" is ") + it->type_name() + ", not an array");
        std::vector<T> items;
        items.reserve(it->size());
        for (const Json& element : *it) {
            T value{};
            if (!SerializedValue<T>::Read(element, value))
                return fail("element " + std::to_string(items.size()) + " is not a valid " +
                            detail::TypeName(typeid(T)) + " (it is " + element.type_name() + ")");
            items.push_back(std::move(value));
        }
        out.list = std::move(items);
        return true;
    }
};

}  // namespace Vardo::Helpers
