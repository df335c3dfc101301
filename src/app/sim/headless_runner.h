#pragma once
// Plays attempts of the real level scene with the bot, one frame of 1/60 s at a time, and
// reports each attempt. An attempt runs from a freshly loaded level scene through the tap to
// start, the loot phase and the wave to the result panel, and ends when the bot has left the
// result and the next scene is loaded (a won level moves on, a lost one is retried).
#include "app/sim/attempt_report.h"
#include "app/sim/level_bot.h"
#include "app/sim/level_view.h"
#include "platform/time.h"

#include <functional>

namespace platform {
class Engine;
}

namespace app::sim {

class HeadlessRunner {
public:
    static constexpr float kFrame = platform::Time::kHeadlessFrame;

    /// Moments worth a look (screenshots): each is announced once per runner, at its first
    /// occurrence, when the screen has settled.
    enum class Moment { TapToStart, Cards, Stats, Loot, Pause, Combat, Complete, Fail };
    using MomentHook = std::function<void(Moment, int attempt)>;

    struct Options {
        LevelBot::Settings bot;
        /// Game seconds after which an attempt without a result is given up.
        float attemptTimeout = 600;
    };

    HeadlessRunner(platform::Engine& engine, Options options);

    /// Loads the level scene the game opens with (build index 1) when none is shown.
    void LoadLevel();
    /// One frame: the bot looks and acts, then the engine steps.
    void Step();
    /// Plays attempt `number` until its result panel shows, and measures it there.
    AttemptReport PlayToResult(int number);
    /// Lets the bot leave the result panel and steps until the next level scene is shown.
    /// False when that did not happen in time.
    bool LeaveResult();
    /// PlayToResult, then LeaveResult.
    AttemptReport PlayAttempt(int number);

    void SetMomentHook(MomentHook hook) { hook_ = std::move(hook); }
    LevelView& view() { return view_; }
    LevelBot& bot() { return bot_; }

private:
    void Announce(Moment moment, int attempt);

    platform::Engine& engine_;
    Options options_;
    LevelView view_;
    LevelBot bot_;
    MomentHook hook_;
    unsigned announced_ = 0;
};

}  // namespace app::sim
