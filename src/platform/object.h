#pragma once
// Every scene object and component is an Object with a slot in one registry. A Ref<T> names
// a slot and its generation; it reads as none once its target has been destroyed, which is
// the existence test the game relies on. Refs are the only references kept across frames.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace platform {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return generation_; }

private:
    uint32_t slot_;
    uint32_t generation_;
};

namespace detail {
struct RegistryEntry {
    Object* object = nullptr;
    uint32_t generation = 1;
};
/// The slot table; slot 0 is never used so that {0, 0} is "none".
extern std::vector<RegistryEntry> g_registry;

inline Object* Lookup(uint32_t slot, uint32_t generation) {
    if (slot == 0 || slot >= g_registry.size()) return nullptr;
    const RegistryEntry& e = g_registry[slot];
    return e.generation == generation ? e.object : nullptr;
}
}  // namespace detail

/// Weak, generation-checked handle to an object or component.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) {
            slot_ = static_cast<const Object*>(p)->slot();
            generation_ = static_cast<const Object*>(p)->generation();
        }
    }
    Ref(T& p) : Ref(&p) {}
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
        : Ref(static_cast<T*>(other.get())) {}

    /// The target, or nullptr once it has been destroyed.
    T* get() const {
        Object* o = detail::Lookup(slot_, generation_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    /// The same target seen as another type, or none when it is not one.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    void Reset() { slot_ = generation_ = 0; }

    /// Two refs are equal when they name the same live target, or both read as none.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace platform
