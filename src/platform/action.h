#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace platform {

/// A multicast event without arguments: listeners run in the order they were added.
/// Listeners added while it runs wait for the next invocation. A listener may destroy the
/// object that owns the Action; the invocation then stops. Invoking allocates nothing: the
/// listeners are held by shared pointers, so the one running stays alive however the list
/// changes under it. A copy has listeners of its own (copies of the functions).
class Action {
public:
    Action() = default;
    Action(const Action& other) { CopyFrom(other); }
    Action& operator=(const Action& other) {
        if (this != &other) CopyFrom(other);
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
        listeners_.push_back(std::make_shared<const std::function<void()>>(std::move(listener)));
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
            if (!listeners_[i] || !*listeners_[i]) continue;
            auto fn = listeners_[i];  // a listener may clear the list while it runs
            (*fn)();
        }
    }

private:
    void CopyFrom(const Action& other) {
        listeners_.clear();
        listeners_.reserve(other.listeners_.size());
        for (const auto& l : other.listeners_)
            listeners_.push_back(std::make_shared<const std::function<void()>>(*l));
        if (!listeners_.empty() && !alive_) alive_ = std::make_shared<bool>(true);
    }

    std::vector<std::shared_ptr<const std::function<void()>>> listeners_;
    mutable std::shared_ptr<bool> alive_;
};

}  // namespace platform
