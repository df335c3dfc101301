#pragma once
// Scene bindings: a control's event calling an operation of a component, the way an editor
// binds a button to a method. The component is held by Ref, so a binding to a destroyed
// component does nothing.
#include "platform/action.h"
#include "platform/object.h"

#include <utility>

namespace content {

template <class T>
void Bind(platform::Action& event, T& target, void (T::*operation)()) {
    platform::Ref<T> ref(&target);
    event.AddListener([ref, operation] {
        if (T* t = ref.get()) (t->*operation)();
    });
}

}  // namespace content
