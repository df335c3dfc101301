#pragma once
// Pool<T>: scene objects copied from one template and reused instead of created and destroyed
// each time (flying coins and icons come in bursts). T is the component the pool hands out
// (an image, a rigid body) or SceneObject itself.
//
// Time mode: with workAccordingToTime an object that was handed out counts as free again once
// strictly more than busyDuration seconds have passed since, so callers of a timed pool never
// give objects back. The seconds are scaled game time (a paused game frees nothing), or real
// time with unscaledTime set: a pool whose objects serve real-time work (flights that go on
// at any game speed) must count on that clock, or a fast game frees them mid-flight.
//
// The pool never activates, deactivates, places or parents its objects: callers do.
//
// Held objects are Refs. An entry whose Ref reads as none (a copy that lacked T, or an object
// destroyed by anyone, a scene load included) or whose object is already queued for
// destruction counts as an empty reference: the next request drops it, so the pool never
// hands out a dead or dying object and makes a fresh copy instead.
#include "helpers/pool_template.h"
#include "helpers/pooled_object.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/time.h"

#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Vardo::Helpers {

template <class T>
class Pool {
    static_assert(std::is_base_of_v<platform::Component, T> ||
                      std::is_same_v<T, platform::SceneObject>,
                  "a pool holds a component type or SceneObject");

public:
    /// No template, no time mode: hands out nothing until a template is set.
    Pool() = default;
    /// A pool of copies of `templ`; with `workAccordingToTime` objects free themselves after
    /// `duration` seconds of scaled time.
    Pool(PoolTemplate templ, bool workAccordingToTime, float duration)
        : workAccordingToTime(workAccordingToTime),
          busyDuration(duration),
          _template(std::move(templ)) {}
    /// Disposing: objects still in use are destroyed.
    ~Pool() { Dispose(); }

    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    Pool(Pool&& other) noexcept
        : workAccordingToTime(other.workAccordingToTime),
          busyDuration(other.busyDuration),
          unscaledTime(other.unscaledTime),
          _list(std::move(other._list)),
          _template(std::move(other._template)) {
        other._list.clear();
    }
    /// The pool assigned over is disposed first.
    Pool& operator=(Pool&& other) noexcept {
        if (this != &other) {
            Dispose();
            workAccordingToTime = other.workAccordingToTime;
            busyDuration = other.busyDuration;
            unscaledTime = other.unscaledTime;
            _list = std::move(other._list);
            _template = std::move(other._template);
            other._list.clear();
        }
        return *this;
    }

    /// The template new objects are copied from (may be empty).
    const PoolTemplate& Template() const { return _template; }
    void SetTemplate(PoolTemplate templ) { _template = std::move(templ); }

    /// A free object: the first entry in creation order that is free or, in time mode, busy
    /// for longer than busyDuration; else a new copy of the template. nullptr when a copy is
    /// needed and the template is empty. The pointer is for this frame; keep a Ref beyond it.
    T* GetAvailableObject();
    /// Marks the entry holding `obj` free. An object the pool does not hold is logged and
    /// changes nothing.
    void SetObjectAvailable(const T* obj);
    /// Destroys (at the end of the frame) the objects in use and empties the pool; objects
    /// marked free are let go without being destroyed.
    void Dispose();

    /// Entries held, empty ones included until the next request drops them.
    size_t count() const { return _list.size(); }

    bool workAccordingToTime = false;
    /// Seconds an object stays busy in time mode.
    float busyDuration = 0;
    /// Busy time counted on the unscaled clock instead of scaled game time.
    bool unscaledTime = false;

private:
    /// Entries are replaced whole, never edited in place.
    struct PoolItem {
        platform::Ref<T> value;
        bool isInUse;
        /// The pool's clock when the entry was created, handed out or released.
        float lastUseTime;
        PoolItem(platform::Ref<T> poolItem, bool isInUse, float now)
            : value(poolItem), isInUse(isInUse), lastUseTime(now) {}
    };

    /// The clock busy time is counted on.
    float Now() const {
        return unscaledTime ? platform::Time::unscaledTime() : platform::Time::time();
    }

    static bool IsEmptyReference(const platform::Ref<T>& r) {
        const T* v = r.get();
        return !v || v->destroyQueued();
    }
    static platform::SceneObject& ObjectOf(T& v) {
        if constexpr (std::is_same_v<T, platform::SceneObject>)
            return v;
        else
            return v.sceneObject();
    }
    static std::string_view NameOf(const T& v) {
        if constexpr (std::is_same_v<T, platform::SceneObject>)
            return v.name;
        else
            return v.name();
    }
    /// Drops empty entries, keeping the order of the others.
    void CheckNull();

    std::vector<PoolItem> _list;  // creation order
    PoolTemplate _template;
};

template <class T>
T* Pool<T>::GetAvailableObject() {
    CheckNull();
    if constexpr (std::is_base_of_v<IPooledObject<T>, T>) {
        // the count is re-read each step: an object may hand itself back or ask for another
        for (size_t i = 0; i < _list.size(); ++i)
            if (T* v = _list[i].value.get())
                static_cast<IPooledObject<T>*>(v)->CheckAvailable(*this);
    }

    const float now = Now();
    for (size_t i = 0; i < _list.size(); ++i) {
        const PoolItem& item = _list[i];
        if (IsEmptyReference(item.value)) continue;  // emptied by a CheckAvailable just now
        const bool expired = workAccordingToTime && now - item.lastUseTime > busyDuration;
        if (!item.isInUse || expired) {
            _list[i] = PoolItem(item.value, true, now);
            return _list[i].value.get();
        }
    }

    if (_template.IsEmpty()) return nullptr;
    T* value = nullptr;
    if (platform::SceneObject* copy = _template.Instantiate()) {
        if constexpr (std::is_same_v<T, platform::SceneObject>)
            value = copy;
        else
            value = copy->GetComponent<T>();
        if (!value) {
            platform::Log::Error("Pool: the copy of '{}' lacks the pooled component; it is removed",
                                 _template.prefab().name());
            copy->scene().Destroy(*copy);
        }
    }
    _list.emplace_back(platform::Ref<T>(value), true, now);
    return value;
}

template <class T>
void Pool<T>::SetObjectAvailable(const T* obj) {
    if (!obj) {
        platform::Log::Warning("Pool: SetObjectAvailable without an object");
        return;
    }
    for (PoolItem& item : _list) {
        if (item.value.get() == obj) {
            item = PoolItem(item.value, false, Now());
            return;
        }
    }
    platform::Log::Warning("Pool: SetObjectAvailable on '{}', which this pool does not hold",
                           NameOf(*obj));
}

template <class T>
void Pool<T>::Dispose() {
    for (PoolItem& item : _list) {
        if (!item.isInUse) continue;
        if (T* v = item.value.get()) {
            // the object's own scene, not the engine's current one: a pool may be disposed
            // while its owner is torn down with the scene
            platform::SceneObject& o = ObjectOf(*v);
            o.scene().Destroy(o);
        }
    }
    _list.clear();
}

template <class T>
void Pool<T>::CheckNull() {
    std::erase_if(_list, [](const PoolItem& item) { return IsEmptyReference(item.value); });
}

}  // namespace Vardo::Helpers
