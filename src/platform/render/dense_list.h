#pragma once
// Registries of enabled components: a dense vector of pointers with O(1) add and remove. Each
// item keeps its own index in the list (an int32_t, -1 when not listed), reached through
// `indexOf(item)`. Removal moves the last item into the hole, so the order is the order of
// registration only until the first removal; nothing that reads these lists relies on it.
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

}  // namespace platform::detail
