#pragma once
// Generic helpers on lists (std::vector). A list is a value here and never missing; an empty
// list is the "nothing to choose" case.
#include "helpers/array_extensions.h"

#include <vector>

namespace Vardo::Helpers {

class ListExtensions {
public:
    ListExtensions() = delete;

    /// A uniformly chosen element with index in [from, to]; to = -1 is the last index.
    /// An empty list (or a range outside it, logged) yields T{}.
    template <class T>
    static T GetRandomElement(const std::vector<T>& list, int from = 0, int to = -1) {
        return detail::RandomElementIn(list, from, to, "ListExtensions::GetRandomElement");
    }
};

}  // namespace Vardo::Helpers
