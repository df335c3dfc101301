#include "app/sim/headless_runner.h"

#include "content/arena_layout.h"
#include "content/game.h"
#include "economy/currency/currencies_handler.h"
#include "platform/ui/button.h"
#include "player/char_controller.h"
#include "weapons/evolve_manager.h"

#include <algorithm>

using namespace platform;

namespace app::sim {

namespace {

int64_t Balance(CurrencyTypes type) {
    CurrenciesHandler* wallet = CurrenciesHandler::GetInstance();
    return wallet ? wallet->GetAmount(type) : 0;
}

int64_t CoinBalance() {
    return Balance(CurrencyTypes::Coins);
}

/// Inside the walls and on the floor (a little slack for a body pressed against a wall).
bool InsideArena(vec3 p) {
    namespace L = content::layout;
    return p.y > -2 && std::abs(p.x) < L::kHalfLength + 0.5f &&
           std::abs(p.z) < L::kHalfWidth + 0.5f;
}

}  // namespace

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
    Tally();
    if (stepHook_) stepHook_();
}

void HeadlessRunner::Tally() {
    if (view_.Refresh()) {
        std::vector<int> upgrades;
        for (Button* b : view_.UpgradeButtons())
            upgrades.push_back(view_.UpgradeLevel(*b).value_or(0));
        tally_.Observe(view_.sceneSerial() * 2, &view_.cardScreens(), upgrades);
    } else if (arena_.Refresh()) {
        tally_.Observe(arena_.sceneSerial() * 2 + 1, &arena_.cardScreens(), {});
    }
}

void HeadlessRunner::Announce(Moment moment, int attempt) {
    const unsigned bit = 1u << static_cast<unsigned>(moment);
    if (announced_ & bit) return;
    announced_ |= bit;
    if (hook_) hook_(moment, attempt);
}

AttemptReport HeadlessRunner::PlayToResult(int number) {
    LoadLevel();
    AttemptReport report;
    report.attempt = number;
    bot_.BeginAttempt(number);
    tally_.Reset();
    const int64_t coinsAtStart = CoinBalance();
    // Unscaled seconds a page of the card screens has been shown, and the pause panel.
    float cardsShown = 0, statsShown = 0, pauseShown = 0;

    const double start = Time::timeAsDouble();
    double tapAt = -1, lootEndAt = -1, combatAt = -1, resultAt = -1;
    int boxesAtTap = 0;
    bool wasLoot = false, fellOut = false;
    while (true) {
        Step();
        const double now = Time::timeAsDouble();
        if (inputEnded_) {
            Log::Warning("sim: attempt {}: the input ran out before the result", number);
            report.seconds = static_cast<float>(now - (tapAt >= 0 ? tapAt : start));
            break;
        }
        if (!view_.Refresh()) continue;
        // The level number is on screen from the level's first frame on.
        if (report.level == 0) report.level = view_.ShownLevel().value_or(0);
        // The level's end puts the evolution back to where the level began: keep the peak.
        if (EvolveManager* e = EvolveManager::instance.get())
            report.evolutionLevel = std::max(report.evolutionLevel, e->level);
        if (Transform* c = view_.character(); c && !fellOut && !InsideArena(c->position())) {
            fellOut = true;
            Log::Error("sim: attempt {}: the character left the arena at ({}, {}, {})", number,
                       c->position().x, c->position().y, c->position().z);
        }
        const CardScreensView& screens = view_.cardScreens();
        cardsShown = screens.hubShown() && screens.collectionShown() ? cardsShown + kFrame : 0;
        statsShown = screens.hubShown() && screens.statPageShown() ? statsShown + kFrame : 0;
        pauseShown = view_.pauseShown() ? pauseShown + kFrame : 0;
        if (cardsShown > 1) Announce(Moment::Cards, number);
        if (statsShown > 1) Announce(Moment::Stats, number);
        if (pauseShown > 0.1f) Announce(Moment::Pause, number);
        if (view_.tapToStartShown()) {
            if (now - start > 2.2 && !screens.hubShown()) Announce(Moment::TapToStart, number);
        } else if (tapAt < 0) {
            tapAt = now;
            boxesAtTap = view_.BoxCount();
        }
        if (view_.lootPhaseShown()) {
            wasLoot = true;
            if (tapAt >= 0 && now - tapAt > 10) Announce(Moment::Loot, number);
        } else if (wasLoot && lootEndAt < 0) {
            // The boxes sink from here on: count what is left before they go.
            lootEndAt = now;
            report.boxes = boxesAtTap - view_.BoxCount();
        }
        if (view_.combatShown()) {
            if (combatAt < 0) combatAt = now;
            if (now - combatAt > 2.5) Announce(Moment::Combat, number);
        }
        if (view_.completeShown() || view_.failShown()) {
            if (resultAt < 0) {
                resultAt = now;
                report.won = view_.completeShown();
                report.seconds = static_cast<float>(now - (tapAt >= 0 ? tapAt : start));
            }
            if (now - resultAt > 0.85) {
                Announce(report.won ? Moment::Complete : Moment::Fail, number);
                break;
            }
        }
        if (now - start > options_.attemptTimeout) {
            report.timedOut = true;
            report.seconds = static_cast<float>(now - (tapAt >= 0 ? tapAt : start));
            Log::Warning("sim: attempt {} gave no result in {} s; it counts as lost", number,
                         options_.attemptTimeout);
            break;
        }
    }
    if (auto wave = view_.WaveCounter()) {
        report.kills = wave->second - wave->first;
        report.waveSize = wave->second;
    }
    report.coins = CoinBalance();
    report.coinsEarned = report.coins - coinsAtStart;
    report.diamonds = Balance(CurrencyTypes::Diamond);
    if (CharController* c = CharController::charController.get())
        report.meleeDamage = c->meleeDamage;
    report.upgradesBought = tally_.upgrades();
    report.cardsBought = tally_.cards();
    report.statsBought = tally_.stats();
    report.cardsEquipped = tally_.equipped();
    return report;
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
