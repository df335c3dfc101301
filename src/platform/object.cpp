/*
 * Gives each Object a registry slot when it is constructed and takes the slot back when it is
 * destroyed, raising its generation so that older handles stop matching. Freed slots are reused
 * last in, first out. The table and the free list are shared without a lock.
 */
#include "platform/object.h"

#include "platform/assert.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace platform {
namespace detail {
// Starts with one entry, so the first object gets slot 1.
std::vector<RegistryEntry> g_registry(1);
namespace {
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> f;
    return f;
}
}  // namespace

void DeadRefDereferenced(const std::type_info& type, uint32_t slot, uint32_t generation) {
    const std::string name = TypeName(type);
    if (slot == 0)
        Assert::Fail(
            fmt::format("Ref<{}> dereferenced, but it names nothing (it was never set, "
                        "or was reset): test it with `if (ref)` first",
                        name));
    Assert::Fail(
        fmt::format("Ref<{}> dereferenced after its target was destroyed (slot {}, "
                    "generation {}): a destroyed target reads as none, so test it with "
                    "`if (ref)` first",
                    name, slot, generation));
}
}  // namespace detail

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : type.name();
}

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
    // Looked up only now, since push_back may have moved the entries.
    detail::RegistryEntry& e = detail::g_registry[slot_];
    e.object = this;
    generation_ = e.generation;
}

Object::~Object() {
    detail::RegistryEntry& e = detail::g_registry[slot_];
    e.object = nullptr;
    // A Ref holding {5, 1} reads as none once slot 5 is at generation 2, even when a new object
    // occupies it.
    ++e.generation;
    // On wraparound 0xffffffff goes to 1, skipping the 0 of an unset Ref.
    if (e.generation == 0) e.generation = 1;
    detail::FreeSlots().push_back(slot_);
}

}  // namespace platform
