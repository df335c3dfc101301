#pragma once
// Timed sequences are C++20 coroutines started on an owner behaviour. The first part runs at
// once, inside StartSequence; later parts resume in the engine's sequence step when their wait
// is over. A sequence stops when its owner is destroyed or its owner's object becomes
// inactive; it goes on when only the owner component is disabled.
//
// Write sequences as member or free functions taking their arguments by value (a lambda's
// captures die before the frame resumes), put each co_await in a statement of its own, and keep
// Refs, not raw pointers, across a co_await.
#include "platform/object.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class Behaviour;

enum class WaitKind : uint8_t { None, Seconds, Realtime, NextFrame, While, Until };

/// The coroutine type of a timed sequence.
class Sequence {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double resumeAt = 0;
        int64_t waitFrame = 0;
        std::function<bool()> predicate;
        bool done = false;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
        // Coroutine frames come from a free list of size classes, so that starting sequences in
        // steady play does not touch the heap once the classes are warm.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    /// Hands the coroutine frame over (to the scheduler).
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    Handle handle_ = nullptr;
};

/// Names a started sequence; stays valid (reading as not running) after it ends.
struct SequenceHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(SequenceHandle, SequenceHandle) = default;
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    double amount;  // seconds for the timed waits
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits `seconds` of scaled time (stalls at time scale 0). Never resumes in the same frame.
inline detail::WaitAwaiter WaitSeconds(float seconds) {
    return {WaitKind::Seconds, seconds, nullptr};
}
/// Waits `seconds` of unscaled real time.
inline detail::WaitAwaiter WaitRealtime(float seconds) {
    return {WaitKind::Realtime, seconds, nullptr};
}
/// Resumes in the next frame's sequence step.
inline detail::WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0, nullptr};
}
/// Resumes on the first later frame on which `pred` is false.
inline detail::WaitAwaiter WaitWhile(std::function<bool()> pred) {
    return {WaitKind::While, 0, std::move(pred)};
}
/// Resumes on the first later frame on which `pred` is true.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> pred) {
    return {WaitKind::Until, 0, std::move(pred)};
}

/// Owns the coroutine frames of every running sequence and the pending Invoke calls.
class SequenceScheduler {
public:
    SequenceScheduler() = default;
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    SequenceHandle Start(Behaviour& owner, Sequence seq);
    void Stop(SequenceHandle h);
    bool IsRunning(SequenceHandle h) const;
    /// Stops every sequence of this owner (its object became inactive or it is destroyed).
    void StopOwnedBy(Behaviour& owner);
    void Invoke(Behaviour& owner, std::function<void()> fn, float seconds);
    void CancelInvokes(Behaviour& owner);
    /// The engine's sequence step.
    void Resume(int64_t frame, double scaledTime, double unscaledTime);
    /// Ends everything at once (scene unload).
    void Clear();
    size_t runningCount() const;

private:
    struct Record {
        Sequence::Handle handle;
        Ref<Behaviour> owner;
        uint32_t id;
        bool cancelled;
    };
    struct Pending {
        Ref<Behaviour> owner;
        std::function<void()> fn;
        double at;
        bool cancelled;
    };
    void Step(Record& r);
    static bool Due(const Sequence::promise_type& p, int64_t frame, double scaled, double unscaled);
    void Destroy(Record& r);

    std::vector<Record> records_;
    std::vector<Pending> invokes_;
    uint32_t nextId_ = 1;
    bool resuming_ = false;
};

/// Starts a sequence on `owner`; its first part runs before this returns.
SequenceHandle StartSequence(Behaviour& owner, Sequence seq);
void StopSequence(SequenceHandle h);
bool IsSequenceRunning(SequenceHandle h);
/// Runs `fn` after `seconds` of scaled time, unless `owner` is destroyed first.
void Invoke(Behaviour& owner, std::function<void()> fn, float seconds);

}  // namespace platform
