#pragma once
#include <functional>
#include <vector>

namespace platform {

/// A multicast event without arguments: listeners run in the order they were added.
/// Listeners added while it runs wait for the next invocation.
class Action {
public:
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    Action& operator+=(std::function<void()> listener) {
        AddListener(std::move(listener));
        return *this;
    }
    void RemoveAllListeners() { listeners_.clear(); }
    bool HasListeners() const { return !listeners_.empty(); }
    size_t listenerCount() const { return listeners_.size(); }
    void Invoke() const {
        const size_t n = listeners_.size();
        for (size_t i = 0; i < n && i < listeners_.size(); ++i) {
            if (listeners_[i]) {
                auto fn = listeners_[i];  // a listener may clear the list while it runs
                fn();
            }
        }
    }

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace platform
