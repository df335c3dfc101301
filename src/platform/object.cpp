#include "platform/object.h"

namespace platform {
namespace detail {
std::vector<RegistryEntry> g_registry(1);
namespace {
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> f;
    return f;
}
}  // namespace
}  // namespace detail

Object::Object() {
    auto& free = detail::FreeSlots();
    if (!free.empty()) {
        slot_ = free.back();
        free.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(detail::g_registry.size());
        detail::g_registry.push_back({});
        // Room for every slot to be freed, so that destroying an object never allocates.
        free.reserve(detail::g_registry.capacity());
    }
    detail::RegistryEntry& e = detail::g_registry[slot_];
    e.object = this;
    generation_ = e.generation;
}

Object::~Object() {
    detail::RegistryEntry& e = detail::g_registry[slot_];
    e.object = nullptr;
    ++e.generation;
    if (e.generation == 0) e.generation = 1;
    detail::FreeSlots().push_back(slot_);
}

}  // namespace platform
