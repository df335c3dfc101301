/*
 * Runs coroutines as timed sequences. Start takes over the frame and runs its first part through
 * Step; each co_await then stores its wait in the promise, and Resume, called once per sequence
 * step, tests that wait with Due and continues the frame. Stopping only marks a record as
 * cancelled, because the frame may be the one executing; Destroy frees it later, once no resume
 * pass is walking the records. Delayed Invoke calls sit in a list of their own, handled at the end
 * of Resume.
 */
#include "platform/sequence.h"

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/time.h"

#include <exception>

namespace platform {

namespace {
// Size classes of 64 bytes up to 8 KiB; bigger frames use the heap directly. Blocks are kept
// for reuse for the life of the process (main thread only, like every sequence).
constexpr std::size_t kGranule = 64;
// A non-zero size maps to class 1 or higher, so slot 0 stays empty. Class 127 is the largest one
// pooled, holding frames of up to 127 * 64 = 8128 bytes.
constexpr std::size_t kClasses = 128;
struct FreeBlock {
    // The link is written into the freed block itself, so the free lists need no storage beyond
    // their heads.
    FreeBlock* next;
};
FreeBlock* g_free[kClasses] = {};

std::size_t ClassOf(std::size_t size) {
    // Rounds up: 100 bytes give (100 + 63) / 64 = 2, a 128-byte block.
    return (size + kGranule - 1) / kGranule;
}
}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
    std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    if (FreeBlock* b = g_free[c]) {
        g_free[c] = b->next;
        return b;
    }
    // Allocating the rounded size, not the requested one, lets any later frame of the same class
    // reuse the block.
    const std::size_t blockBytes = c * kGranule;  // a whole block of the size class
    return ::operator new(blockBytes);
}

void Sequence::promise_type::operator delete(void* p, std::size_t size) noexcept {
    // The size must lead to the same class as in operator new, or the block would join a list
    // whose frames may not fit it.
    std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = g_free[c];
    g_free[c] = b;
}

void Sequence::promise_type::unhandled_exception() {
    try {
        // Rethrowing the current exception is what lets the handlers below tell its type. Nothing
        // leaves this function, so a failing sequence ends alone and its caller carries on.
        throw;
    } catch (const std::exception& e) {
        Log::Error("sequence ended by an exception: {}", e.what());
    } catch (...) {
        Log::Error("sequence ended by an unknown exception");
    }
    done = true;
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        // The frame held so far is destroyed first, as nothing else would free it once the handle
        // is overwritten.
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

Sequence::~Sequence() {
    // Frees a sequence that was created but not started. After Release the handle is null and the
    // scheduler owns the frame.
    if (handle_) handle_.destroy();
}

void detail::WaitAwaiter::await_suspend(Sequence::Handle h) {
    auto& p = h.promise();
    p.wait = kind;
    // Due compares against this frame number, which keeps even a wait of 0 seconds from resuming
    // in the frame that suspended.
    p.waitFrame = Time::frameCount();
    p.predicate = std::move(predicate);
    switch (kind) {
        case WaitKind::Seconds:
            // An absolute deadline: WaitSeconds(1.5f) at scaled time 10 is due at 11.5.
            p.resumeAt = Time::timeAsDouble() + amount;
            break;
        case WaitKind::Realtime:
            p.resumeAt = Time::unscaledTimeAsDouble() + amount;
            break;
        default:
            p.resumeAt = 0;
            break;
    }
}

SequenceScheduler::~SequenceScheduler() {
    Clear();
}

SequenceHandle SequenceScheduler::Start(Behaviour& owner, Sequence seq) {
    Sequence::Handle h = seq.Release();
    // An empty sequence yields the handle with id 0, which reads as false; real ids start at 1.
    if (!h) return {};
    if (!owner.sceneObject().activeInHierarchy()) {
        Log::Error("StartSequence: '{}' is inactive, the sequence cannot start", owner.name());
        // Release has already taken the frame from `seq`, so it must be destroyed by hand here.
        // None of the body has run, because the coroutine starts suspended.
        h.destroy();
        return {};
    }
    uint32_t id = nextId_++;
    records_.push_back({h, Ref<Behaviour>(&owner), id, false});
    // Balanced by the decrement in Destroy.
    ++owner.sequenceCount_;
    // the first part runs at once; the record may move while it runs, so step by id
    size_t index = records_.size() - 1;
    Step(records_[index]);
    return {id};
}

// Runs a new sequence up to its first wait and retires it if it finished. When called from inside
// Resume it leaves both destruction and erasing to that pass, whose loop relies on records keeping
// their index.
void SequenceScheduler::Step(Record& rec) {
    Sequence::Handle h = rec.handle;
    uint32_t id = rec.id;
    h.resume();
    // `rec` may be stale now (records_ may have grown); find it again
    for (auto& r : records_) {
        if (r.id != id) continue;
        if (r.handle.promise().done && !r.cancelled) r.cancelled = true;
        if (r.cancelled && !resuming_) Destroy(r);
        break;
    }
    if (!resuming_) {
        std::erase_if(records_, [](const Record& r) { return r.handle == nullptr; });
    }
}

void SequenceScheduler::Destroy(Record& r) {
    if (!r.handle) return;
    if (Behaviour* b = r.owner.get())
        if (b->sequenceCount_ > 0) --b->sequenceCount_;
    // The record is emptied before the frame goes, because destroying the frame runs the
    // destructors of its locals. If one of them calls back into the scheduler, this record already
    // reads as ended and can't be destroyed twice.
    Sequence::Handle h = r.handle;
    r.handle = nullptr;
    r.cancelled = true;
    h.destroy();
}

void SequenceScheduler::Stop(SequenceHandle handle) {
    if (!handle) return;
    for (auto& r : records_) {
        if (r.id != handle.id || !r.handle) continue;
        // the frame itself goes in the next sequence step: it may be the one running now
        r.cancelled = true;
        return;
    }
}

bool SequenceScheduler::IsRunning(SequenceHandle handle) const {
    if (!handle) return false;
    // A cancelled sequence reads as stopped at once, even while its frame still waits to be freed.
    for (auto& r : records_)
        if (r.id == handle.id) return r.handle && !r.cancelled;
    return false;
}

// Marks records just as Stop does. Pending Invoke calls are untouched; CancelInvokes handles
// those.
void SequenceScheduler::StopOwnedBy(Behaviour& owner) {
    for (auto& r : records_)
        if (r.handle && !r.cancelled && r.owner.get() == &owner) r.cancelled = true;
}

void SequenceScheduler::Invoke(Behaviour& owner, std::function<void()> fn, float seconds) {
    invokes_.push_back(
        {Ref<Behaviour>(&owner), std::move(fn), Time::timeAsDouble() + seconds, false});
}

void SequenceScheduler::CancelInvokes(Behaviour& owner) {
    for (auto& p : invokes_)
        if (p.owner.get() == &owner) p.cancelled = true;
}

bool SequenceScheduler::Due(const Sequence::promise_type& p, int64_t frame, double scaled,
                            double unscaled) {
    // Suspended in frame 10, a sequence can resume in frame 11 at the earliest.
    if (frame <= p.waitFrame) return false;  // never in the frame that suspended
    switch (p.wait) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Seconds:
            return scaled >= p.resumeAt;
        case WaitKind::Realtime:
            return unscaled >= p.resumeAt;
        case WaitKind::While:
            // A missing predicate counts as satisfied, here and for Until, so the sequence goes on
            // instead of waiting forever.
            return !p.predicate || !p.predicate();
        case WaitKind::Until:
            return !p.predicate || p.predicate();
    }
    return true;
}

void SequenceScheduler::Resume(int64_t frame, double scaled, double unscaled) {
    resuming_ = true;
    // The count is fixed up front, so sequences started during this pass, whose first part Step
    // has already run, are not resumed again in it.
    const size_t n = records_.size();
    for (size_t i = 0; i < n && i < records_.size(); ++i) {
        if (!records_[i].handle) continue;
        // An owner that no longer exists cancels the sequence before its code can run again.
        if (!records_[i].cancelled && !records_[i].owner) records_[i].cancelled = true;
        if (records_[i].cancelled) continue;
        // This reference points into the coroutine frame, not into records_, so it stays valid
        // when the vector grows.
        auto& p = records_[i].handle.promise();
        if (!Due(p, frame, scaled, unscaled)) continue;
        // The old wait is cleared before resuming, since the resumed code may store its next one
        // in the same fields.
        p.predicate = nullptr;
        p.wait = WaitKind::None;
        records_[i].handle.resume();
        // records_ may have grown during the resume; index i is still this record
        if (records_[i].handle.promise().done) records_[i].cancelled = true;
    }
    resuming_ = false;
    for (auto& r : records_)
        if (r.cancelled) Destroy(r);
    std::erase_if(records_, [](const Record& r) { return r.handle == nullptr; });

    if (!invokes_.empty()) {
        // Taken after the sequences have run, so an Invoke made by one of them can fire in this
        // same step, while one made by a callback below waits for the next.
        const size_t m = invokes_.size();
        for (size_t i = 0; i < m && i < invokes_.size(); ++i) {
            if (invokes_[i].cancelled || invokes_[i].at > scaled) continue;
            // Marked as spent before the call, so it can't fire a second time and is erased below.
            invokes_[i].cancelled = true;
            if (!invokes_[i].owner) continue;
            // Moved out first, because the callback may call Invoke and reallocate invokes_ while
            // it runs.
            auto fn = std::move(invokes_[i].fn);
            fn();
        }
        std::erase_if(invokes_, [](const Pending& p) { return p.cancelled || !p.owner; });
    }
}

void SequenceScheduler::Clear() {
    // Frames are destroyed without being resumed, and pending invokes are dropped without being
    // called.
    for (auto& r : records_) Destroy(r);
    records_.clear();
    invokes_.clear();
}

size_t SequenceScheduler::runningCount() const {
    size_t n = 0;
    for (auto& r : records_)
        if (r.handle && !r.cancelled) ++n;
    return n;
}

SequenceHandle StartSequence(Behaviour& owner, Sequence seq) {
    return Engine::current().sequences().Start(owner, std::move(seq));
}
void StopSequence(SequenceHandle h) {
    Engine::current().sequences().Stop(h);
}
bool IsSequenceRunning(SequenceHandle h) {
    return Engine::current().sequences().IsRunning(h);
}
void Invoke(Behaviour& owner, std::function<void()> fn, float seconds) {
    Engine::current().sequences().Invoke(owner, std::move(fn), seconds);
}

}  // namespace platform
