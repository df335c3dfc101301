#pragma once
// Every scene object and component is an Object with a slot in one registry. A Ref<T> names
// a slot and its generation; it reads as none once its target has been destroyed, which is
// the existence test the game relies on. Refs are the only references kept across frames.
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

// Debug and sanitizer builds check every dereference of a Ref; release builds keep the plain
// (null) read.
#if !defined(NDEBUG) || defined(LOOTWAVE_SANITIZE)
#define LOOTWAVE_CHECKED_REFS 1
#else
#define LOOTWAVE_CHECKED_REFS 0
#endif

namespace platform {

/// The readable name of a type, as the source writes it ("platform::Transform").
std::string TypeName(const std::type_info& type);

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
/// Stops the process: a Ref<`type`> naming nothing, or a destroyed target, was dereferenced.
[[noreturn]] void DeadRefDereferenced(const std::type_info& type, uint32_t slot,
                                      uint32_t generation);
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
    /// The target, which must be alive: test the Ref first where it may read as none.
    T* operator->() const { return Live(); }
    T& operator*() const { return *Live(); }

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
    T* Live() const {
        T* target = get();
#if LOOTWAVE_CHECKED_REFS
        if (!target) detail::DeadRefDereferenced(typeid(T), slot_, generation_);
#endif
        return target;
    }

    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace platform
