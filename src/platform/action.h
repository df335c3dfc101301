#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace platform {

/// A multicast event without arguments: listeners run in the order they were added.
/// Listeners added while it runs wait for the next invocation. A listener may destroy the
/// object that owns the Action; the invocation then stops.
class Action {
public:
    Action() = default;
    Action(const Action& other) : listeners_(other.listeners_) {}
    Action& operator=(const Action& other) {
        listeners_ = other.listeners_;
        return *this;
    }
    Action(Action&& other) noexcept : listeners_(std::move(other.listeners_)) {}
    Action& operator=(Action&& other) noexcept {
        listeners_ = std::move(other.listeners_);
        return *this;
    }
    ~Action() {
        if (alive_) *alive_ = false;
    }

    void AddListener(std::function<void()> listener) {
        if (!alive_) alive_ = std::make_shared<bool>(true);
        listeners_.push_back(std::move(listener));
    }
    Action& operator+=(std::function<void()> listener) {
        AddListener(std::move(listener));
        return *this;
    }
    void RemoveAllListeners() { listeners_.clear(); }
    bool HasListeners() const { return !listeners_.empty(); }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke() const {
        if (listeners_.empty()) return;
        if (!alive_) alive_ = std::make_shared<bool>(true);  // copies start without one
        std::shared_ptr<bool> alive = alive_;  // outlives this Action if a listener destroys it
        const size_t n = listeners_.size();
        for (size_t i = 0; i < n; ++i) {
            if (!*alive || i >= listeners_.size()) return;
            if (!listeners_[i]) continue;
            auto fn = listeners_[i];  // a listener may clear the list while it runs
            fn();
        }
    }

private:
    std::vector<std::function<void()>> listeners_;
    mutable std::shared_ptr<bool> alive_;
};

}  // namespace platform
