#pragma once
// Plays attempts of the real level scene with the bot, one frame of 1/60 s at a time, and
// reports each attempt. An attempt runs from a freshly loaded level scene through the tap to
// start, the loot phase and the wave to the result panel, and ends when the bot has left the
// result and the next scene is loaded (a won level moves on, a lost one is retried).
#include "app/sim/arena_view.h"
#include "app/sim/attempt_report.h"
#include "app/sim/attempt_watch.h"
#include "app/sim/level_bot.h"
#include "app/sim/level_view.h"
#include "app/sim/shop_tally.h"
#include "platform/time.h"

#include <functional>

namespace platform {
class Engine;
class InputState;
}  // namespace platform

namespace app::sim {

class HeadlessRunner {
public:
    static constexpr float kFrame = platform::Time::kHeadlessFrame;

    using Moment = AttemptWatch::Moment;
    using MomentHook = AttemptWatch::MomentHook;
    /// Fills the input of the coming frame in place of the bot (a replay); false once it has
    /// no more input, which ends the attempt where it stands.
    using InputSource = std::function<bool(platform::InputState&)>;
    /// Sees each frame's input once it is filled, before the engine steps (a recorder).
    using InputHook = std::function<void(const platform::InputState&)>;
    /// Called after each frame the runner steps (a per-frame fingerprint).
    using StepHook = std::function<void()>;

    struct Options {
        LevelBot::Settings bot;
        /// Game seconds after which an attempt without a result is given up.
        float attemptTimeout = 600;
    };

    HeadlessRunner(platform::Engine& engine, Options options);

    /// Loads the level scene the game opens with (build index 1) when none is shown.
    void LoadLevel();
    /// One frame: the bot looks and acts (or the input source plays), then the engine steps and
    /// the tally looks at the result.
    void Step();
    /// Plays attempt `number` until its result panel shows, and measures it there.
    AttemptReport PlayToResult(int number);
    /// Lets the bot leave the result panel and steps until the next level scene is shown.
    /// False when that did not happen in time.
    bool LeaveResult();
    /// PlayToResult, then LeaveResult.
    AttemptReport PlayAttempt(int number);

    /// Screenshots of the moments; each is told once while `announced` (kept by the caller
    /// across runners) lacks it.
    void SetMomentHook(MomentHook hook, unsigned* announced = nullptr) {
        hook_ = std::move(hook);
        announced_ = announced ? announced : &ownAnnounced_;
    }
    void SetInputSource(InputSource source) { input_ = std::move(source); }
    void SetInputHook(InputHook hook) { inputHook_ = std::move(hook); }
    void SetStepHook(StepHook hook) { stepHook_ = std::move(hook); }
    /// The input source ran out of input.
    bool inputEnded() const { return inputEnded_; }
    LevelView& view() { return view_; }
    ArenaView& arena() { return arena_; }
    LevelBot& bot() { return bot_; }
    /// What was bought since the current (or last) attempt began (since the runner was made,
    /// before the first).
    const ShopTally& tally() const { return tally_; }

private:
    platform::Engine& engine_;
    Options options_;
    LevelView view_;
    ArenaView arena_;
    LevelBot bot_;
    ShopTally tally_;
    MomentHook hook_;
    unsigned ownAnnounced_ = 0;
    unsigned* announced_ = &ownAnnounced_;
    InputSource input_;
    InputHook inputHook_;
    StepHook stepHook_;
    bool inputEnded_ = false;
};

}  // namespace app::sim
