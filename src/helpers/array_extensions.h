#pragma once
// Generic helpers on arrays, which are std::vector here. An array may be missing: the
// functions take it by pointer and a null pointer is the missing array (C++ vectors are
// values, so a pointer is the one way to say "no array at all"). Elements are any type whose
// default value means "none" (a Ref, a pointer, a number).
//
// Caller errors (an index out of range) are logged and leave the array unchanged.
#include "platform/log.h"
#include "platform/random.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace Vardo::Helpers {

class ArrayExtensions {
public:
    ArrayExtensions() = delete;

    /// Grows the array by one: index -1 (or the old length) appends; an index from 0 puts
    /// value there and moves the elements from it one place toward the end. A missing array
    /// stays missing.
    template <class T>
    static void Add(std::vector<T>* array, T value, int index = -1);
    /// Removes the element at index, closing the gap. A one-element array becomes empty
    /// whatever the index; a missing or empty array is left unchanged.
    template <class T>
    static void Remove(std::vector<T>* array, int index);
    /// Exchanges two elements when both indices lie in [0, length); otherwise nothing.
    template <class T>
    static void Swap(std::vector<T>* array, int from, int to);
    /// A uniformly chosen element with index in [from, to]; to = -1 is the last index.
    /// A missing or empty array (or a range outside it, logged) yields T{}.
    template <class T>
    static T GetRandomElement(const std::vector<T>* array, int from = 0, int to = -1);
    /// True for a missing array or one of length 0.
    template <class T>
    static bool IsNullOrEmpty(const std::vector<T>* array) {
        return !array || array->empty();
    }
};

namespace detail {
/// The element chosen from [from, to] of `items` (to = -1: the last), or T{} when the range
/// is empty or outside it (logged under `who`).
template <class T>
T RandomElementIn(const std::vector<T>& items, int from, int to, const char* who) {
    if (items.empty()) return T{};
    const int length = static_cast<int>(items.size());
    if (to == -1) to = length - 1;
    if (from < 0 || to >= length || from > to) {
        platform::Log::Error("{}: range {}..{} outside 0..{}", who, from, to, length - 1);
        return T{};
    }
    return items[static_cast<size_t>(platform::Random::Range(from, to + 1))];
}
}  // namespace detail

template <class T>
void ArrayExtensions::Add(std::vector<T>* array, T value, int index) {
    if (!array) return;
    const int length = static_cast<int>(array->size());
    if (index < -1 || index > length) {
        platform::Log::Error("ArrayExtensions::Add: index {} outside -1..{}; array unchanged",
                             index, length);
        return;
    }
    array->emplace_back();
    if (index == -1) index = length;
    // carry the new empty last slot down to `index`
    for (int i = length; i > index; --i) std::swap((*array)[i], (*array)[i - 1]);
    (*array)[index] = std::move(value);
}

template <class T>
void ArrayExtensions::Remove(std::vector<T>* array, int index) {
    if (!array || array->empty()) return;
    if (array->size() == 1) {
        array->clear();
        return;
    }
    const int length = static_cast<int>(array->size());
    if (index < 0 || index >= length) {
        platform::Log::Error("ArrayExtensions::Remove: index {} outside 0..{}; array unchanged",
                             index, length - 1);
        return;
    }
    // carry the element to the end, then cut it off
    for (int i = index; i < length - 1; ++i) std::swap((*array)[i], (*array)[i + 1]);
    array->pop_back();
}

template <class T>
void ArrayExtensions::Swap(std::vector<T>* array, int from, int to) {
    if (!array) return;
    const int length = static_cast<int>(array->size());
    if (from < 0 || from >= length || to < 0 || to >= length) return;
    std::swap((*array)[from], (*array)[to]);
}

template <class T>
T ArrayExtensions::GetRandomElement(const std::vector<T>* array, int from, int to) {
    if (!array) return T{};
    return detail::RandomElementIn(*array, from, to, "ArrayExtensions::GetRandomElement");
}

}  // namespace Vardo::Helpers
