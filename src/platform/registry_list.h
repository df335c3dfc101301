#pragma once
// Registries of components kept by the engine's systems: vectors of pointers where each item
// keeps its own index in the list (an int32_t, -1 when not listed), reached through
// `indexOf(item)`, so adding and removing take O(1).
//
// Dense lists move the last item into a removed one's place: the order is the order of
// registration only until the first removal, for lists that nothing reads in order.
//
// Ordered lists keep registration order: a removed item leaves a null hole, so a walk by index
// in progress is never disturbed, and the owner closes the holes with CompactOrdered when no
// walk is running.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::detail {

template <class T, class IndexOf>
void DenseAdd(std::vector<T*>& list, T& item, IndexOf indexOf) {
    int32_t& index = indexOf(item);
    if (index >= 0) return;
    index = static_cast<int32_t>(list.size());
    list.push_back(&item);
}

template <class T, class IndexOf>
void DenseRemove(std::vector<T*>& list, T& item, IndexOf indexOf) {
    int32_t& index = indexOf(item);
    if (index < 0 || static_cast<size_t>(index) >= list.size() || list[index] != &item) {
        index = -1;
        return;
    }
    T* last = list.back();
    list[index] = last;
    indexOf(*last) = index;
    list.pop_back();
    index = -1;
}

template <class T, class IndexOf>
void OrderedAdd(std::vector<T*>& list, T& item, IndexOf indexOf) {
    indexOf(item) = static_cast<int32_t>(list.size());
    list.push_back(&item);
}

/// True when the item was listed and has left a hole.
template <class T, class IndexOf>
bool OrderedRemove(std::vector<T*>& list, T& item, IndexOf indexOf) {
    int32_t& index = indexOf(item);
    const bool listed =
        index >= 0 && static_cast<size_t>(index) < list.size() && list[index] == &item;
    if (listed) list[index] = nullptr;
    index = -1;
    return listed;
}

/// Closes the holes, keeping the order, and renumbers the items.
template <class T, class IndexOf>
void CompactOrdered(std::vector<T*>& list, IndexOf indexOf) {
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
        T* item = list[r];
        if (!item) continue;
        indexOf(*item) = static_cast<int32_t>(w);
        list[w++] = item;
    }
    list.resize(w);
}

}  // namespace platform::detail
