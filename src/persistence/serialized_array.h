#pragma once
// An array wrapper, so that an array of wrappers forms an array of arrays that the JSON
// serializer and the editor can handle: {"array":[...]}.
#include "persistence/serialized_value.h"

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Vardo::Helpers {

template <class T>
class SerializedArray {
    static_assert(!std::is_same_v<T, bool>, "an array of flags has no element references");

public:
    std::vector<T> array;

    /// An empty array.
    SerializedArray() = default;
    /// `length` default elements (a negative length is a caller error and gives none).
    explicit SerializedArray(int length) {
        if (length < 0)
            detail::ReportOutOfRange("SerializedArray length", length, 0);
        else
            array.resize(static_cast<size_t>(length));
    }

    int Length() const { return static_cast<int>(array.size()); }
    /// The element at `index`; an index outside the array is a caller error (fails loudly in
    /// debug builds; in release it is logged and reads and writes a scratch value).
    T& operator[](int index) {
        if (index >= 0 && static_cast<size_t>(index) < array.size()) return array[index];
        detail::ReportOutOfRange("SerializedArray", index, array.size());
        return detail::Scratch<T>();
    }
    const T& operator[](int index) const { return const_cast<SerializedArray&>(*this)[index]; }
    operator std::vector<T>&() { return array; }
    operator const std::vector<T>&() const { return array; }
    /// The inner array's type name ("int[]"), not its elements.
    std::string ToString() const { return detail::ArrayTypeName(typeid(T)); }
};

template <class T>
struct SerializedValue<SerializedArray<T>> {
    static Json Write(const SerializedArray<T>& v) {
        Json items = Json::array();
        for (const T& item : v.array) items.push_back(SerializedValue<T>::Write(item));
        Json j = Json::object();
        j["array"] = std::move(items);
        return j;
    }
    [[nodiscard]] static bool Read(const Json& j, SerializedArray<T>& out) {
        if (!j.is_object()) return false;
        auto it = j.find("array");
        if (it == j.end()) return true;  // the initial value: an empty array
        if (!it->is_array()) return false;
        std::vector<T> items;
        items.reserve(it->size());
        for (const Json& element : *it) {
            T value{};
            if (!SerializedValue<T>::Read(element, value)) return false;
            items.push_back(std::move(value));
        }
        out.array = std::move(items);
        return true;
    }
};

}  // namespace Vardo::Helpers
