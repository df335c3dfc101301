/*
 * Forwards a component's queries to its scene object, and lets a behaviour report enable changes
 * to the scene and run its named message handlers.
 */
#include "platform/component.h"

#include "platform/scene.h"

namespace platform {

Component::~Component() = default;

Transform& Component::transform() const {
    return object_->transform();
}
const std::string& Component::name() const {
    return object_->name;
}
bool Component::CompareTag(std::string_view tag) const {
    return object_->CompareTag(tag);
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    sceneObject().scene().NotifyEnabledChanged(*this);
}

void Behaviour::BindMessage(std::string name, std::function<void()> handler) {
    messages_.emplace_back(std::move(name), std::move(handler));
}

bool Behaviour::ReceiveMessage(std::string_view name) {
    bool any = false;
    Ref<Behaviour> self(this);  // a handler may destroy this behaviour at once
    for (size_t i = 0; i < messages_.size(); ++i) {
        if (messages_[i].first != name) continue;
        any = true;
        // The handler is copied because it may bind more messages, which can reallocate the
        // vector, or destroy this behaviour and the vector with it.
        auto fn = messages_[i].second;
        fn();
        if (!self) break;
    }
    return any;
}

}  // namespace platform
