#include "app/sim/headless_runner.h"

#include "content/game.h"
#include "platform/core.h"

using namespace platform;

namespace app::sim {

HeadlessRunner::HeadlessRunner(Engine& engine, Options options)
    : engine_(engine),
      options_(options),
      view_(engine),
      arena_(engine),
      bot_(engine, view_, arena_, options.bot) {}

void HeadlessRunner::LoadLevel() {
    if (!engine_.hasScene() || engine_.scene().buildIndex() != content::kLevelSceneIndex)
        engine_.LoadSceneNow(content::kLevelSceneIndex);
}

void HeadlessRunner::Step() {
    if (!input_)
        bot_.Tick();
    else if (!inputEnded_ && !input_(engine_.input()))
        inputEnded_ = true;
    if (inputHook_) inputHook_(engine_.input());
    engine_.Step(kFrame);
    ObserveShopping(tally_, view_, arena_);
    if (stepHook_) stepHook_();
}

AttemptReport HeadlessRunner::PlayToResult(int number) {
    LoadLevel();
    bot_.BeginAttempt(number);
    tally_.Reset();
    AttemptWatch watch(view_, tally_, number, options_.attemptTimeout, hook_, announced_);
    while (true) {
        Step();
        if (inputEnded_) {
            Log::Warning("sim: attempt {}: the input ran out before the result", number);
            watch.Stop();
            break;
        }
        if (watch.Observe()) break;
    }
    return watch.Report();
}

bool HeadlessRunner::LeaveResult() {
    const bool hadResult = view_.completeShown() || view_.failShown();
    const uint64_t serial = view_.sceneSerial();
    const double start = Time::unscaledTimeAsDouble();
    // The scene is replaced by the reload: the view then reports a new scene.
    while (Time::unscaledTimeAsDouble() - start < 30) {
        Step();
        if (view_.Refresh() && view_.sceneSerial() != serial) {
            // The new scene's first frame: its controllers start and load the game data, so a
            // quit from here on saves what they loaded.
            Step();
            return true;
        }
    }
    if (!hadResult) {
        // Nothing to leave (an attempt that timed out): the harness reloads the level itself.
        engine_.LoadSceneNow(content::kLevelSceneIndex);
        return view_.Refresh();
    }
    Log::Warning("sim: the result panel was not left in time");
    return false;
}

AttemptReport HeadlessRunner::PlayAttempt(int number) {
    AttemptReport report = PlayToResult(number);
    if (report.timedOut)
        engine_.LoadSceneNow(content::kLevelSceneIndex);
    else
        LeaveResult();
    return report;
}

}  // namespace app::sim
