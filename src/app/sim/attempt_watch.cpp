/*
 * Watches an attempt from outside and builds its report from what the level view shows. Observe is
 * meant to run once per frame: it notes when the tap, loot, combat and result begin, announces
 * moments through the hook, and returns true when the attempt is over. Report then adds balances,
 * kills and the shopping tally, which ObserveShopping feeds separately. Time marks below zero mean
 * "not seen yet".
 */
#include "app/sim/attempt_watch.h"

#include "content/arena_layout.h"
#include "economy/currency/currencies_handler.h"
#include "platform/ui/button.h"
#include "player/char_controller.h"
#include "weapons/evolve_manager.h"

#include <algorithm>
#include <cmath>

using namespace platform;

namespace app::sim {

namespace {

// The screen timers below grow by this much per Observe call, so they are right only at 60 calls
// per game second.
constexpr float kFrame = 1.f / 60.f;

int64_t Balance(CurrencyTypes type) {
    CurrenciesHandler* wallet = CurrenciesHandler::GetInstance();
    return wallet ? wallet->GetAmount(type) : 0;
}

/// Inside the walls and on the floor (a little slack for a body pressed against a wall).
bool InsideArena(vec3 p) {
    namespace L = content::layout;
    return p.y > -2 && std::abs(p.x) < L::kHalfLength + 0.5f &&
           std::abs(p.z) < L::kHalfWidth + 0.5f;
}

}  // namespace

// Level and arena count their scenes separately, so the serials are interleaved to stay distinct:
// level scene 3 becomes 6 and arena scene 3 becomes 7. The tally can then tell a change of scene
// from another look at the same one.
void ObserveShopping(ShopTally& tally, LevelView& view, ArenaView& arena) {
    if (view.Refresh()) {
        std::vector<int> upgrades;
        for (Button* b : view.UpgradeButtons())
            upgrades.push_back(view.UpgradeLevel(*b).value_or(0));
        tally.Observe(view.sceneSerial() * 2, &view.cardScreens(), upgrades);
    } else if (arena.Refresh()) {
        tally.Observe(arena.sceneSerial() * 2 + 1, &arena.cardScreens(), {});
    }
}

// A caller that passes its own announced bits shares them between watches, so a moment announced
// in one attempt is not announced again in the next. With null, the watch uses its own bits.
AttemptWatch::AttemptWatch(LevelView& view, const ShopTally& tally, int number, float timeout,
                           MomentHook hook, unsigned* announced)
    : view_(view),
      tally_(tally),
      timeout_(timeout),
      hook_(std::move(hook)),
      announced_(announced ? announced : &ownAnnounced_) {
    report_.attempt = number;
    coinsAtStart_ = Balance(CurrencyTypes::Coins);
    start_ = Time::timeAsDouble();
}

void AttemptWatch::Announce(Moment moment) {
    // One bit per moment: the moment with value 3 uses bit 8. The bit is set even when there is no
    // hook.
    const unsigned bit = 1u << static_cast<unsigned>(moment);
    if (*announced_ & bit) return;
    *announced_ |= bit;
    if (hook_) hook_(moment, report_.attempt);
}

void AttemptWatch::Stop() {
    report_.seconds = static_cast<float>(Time::timeAsDouble() - (tapAt_ >= 0 ? tapAt_ : start_));
}

bool AttemptWatch::Observe() {
    const double now = Time::timeAsDouble();
    // Checked before the view is refreshed, so time also runs out while the level is not on
    // screen.
    if (now - start_ > timeout_) {
        report_.timedOut = true;
        Stop();
        Log::Warning("sim: attempt {} gave no result in {} s; it counts as lost", report_.attempt,
                     timeout_);
        return true;
    }
    if (!view_.Refresh()) return false;
    // The level number is on screen from the level's first frame on.
    if (report_.level == 0) report_.level = view_.ShownLevel().value_or(0);
    // The level's end puts the evolution back to where the level began: keep the peak.
    if (EvolveManager* e = EvolveManager::instance.get())
        report_.evolutionLevel = std::max(report_.evolutionLevel, e->level);
    // fellOut_ limits the error to one line per attempt, however long the character stays outside.
    if (Transform* c = view_.character(); c && !fellOut_ && !InsideArena(c->position())) {
        fellOut_ = true;
        Log::Error("sim: attempt {}: the character left the arena at ({}, {}, {})", report_.attempt,
                   c->position().x, c->position().y, c->position().z);
    }
    const CardScreensView& screens = view_.cardScreens();
    // A timer returns to zero as soon as its screen closes, so a moment needs an unbroken showing.
    cardsShown_ = screens.hubShown() && screens.collectionShown() ? cardsShown_ + kFrame : 0;
    statsShown_ = screens.hubShown() && screens.statPageShown() ? statsShown_ + kFrame : 0;
    pauseShown_ = view_.pauseShown() ? pauseShown_ + kFrame : 0;
    if (cardsShown_ > 1) Announce(Moment::Cards);
    if (statsShown_ > 1) Announce(Moment::Stats);
    if (pauseShown_ > 0.1f) Announce(Moment::Pause);
    if (view_.tapToStartShown()) {
        if (now - start_ > 2.2 && !screens.hubShown()) Announce(Moment::TapToStart);
    } else if (tapAt_ < 0) {
        // The tap is taken as the first observed frame without the start prompt. The boxes are
        // counted at the same point, as the base for the number opened.
        tapAt_ = now;
        boxesAtTap_ = view_.BoxCount();
    }
    if (view_.lootPhaseShown()) {
        wasLoot_ = true;
        if (tapAt_ >= 0 && now - tapAt_ > 10) Announce(Moment::Loot);
    } else if (wasLoot_ && lootEndAt_ < 0) {
        // The boxes sink from here on: count what is left before they go.
        lootEndAt_ = now;
        // With 12 boxes at the tap and 5 left now, 7 are reported. If the loot phase is never seen
        // to end, the count stays 0.
        report_.boxes = boxesAtTap_ - view_.BoxCount();
    }
    if (view_.combatShown()) {
        if (combatAt_ < 0) combatAt_ = now;
        if (now - combatAt_ > 2.5) Announce(Moment::Combat);
    }
    if (view_.completeShown() || view_.failShown()) {
        // Result and duration are fixed on the panel's first frame, so the extra 0.85 seconds of
        // watching do not lengthen the attempt. Tapped at 10 and decided at 75, it lasted 65
        // seconds.
        if (resultAt_ < 0) {
            resultAt_ = now;
            report_.won = view_.completeShown();
            report_.seconds = static_cast<float>(now - (tapAt_ >= 0 ? tapAt_ : start_));
        }
        if (now - resultAt_ > 0.85) {
            Announce(report_.won ? Moment::Complete : Moment::Fail);
            return true;
        }
    }
    return false;
}

AttemptReport AttemptWatch::Report() const {
    AttemptReport r = report_;
    if (auto wave = view_.WaveCounter()) {
        // The counter's first number is what remains of the wave: 4 of 30 left means 26 kills.
        r.kills = wave->second - wave->first;
        r.waveSize = wave->second;
    }
    r.coins = Balance(CurrencyTypes::Coins);
    // This is the net change since the watch was made, so coins spent in between lower it: from
    // 500 to 430 gives -70.
    r.coinsEarned = r.coins - coinsAtStart_;
    r.diamonds = Balance(CurrencyTypes::Diamond);
    if (CharController* c = CharController::charController.get()) r.meleeDamage = c->meleeDamage;
    r.upgradesBought = tally_.upgrades();
    r.cardsBought = tally_.cards();
    r.statsBought = tally_.stats();
    r.cardsEquipped = tally_.equipped();
    return r;
}

}  // namespace app::sim
