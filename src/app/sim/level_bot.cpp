#include "app/sim/level_bot.h"

#include "content/arena_layout.h"
#include "platform/time.h"
#include "platform/ui/button.h"

#include <algorithm>
#include <limits>

using namespace platform;

namespace app::sim {

namespace {

constexpr float kFrame = platform::Time::kHeadlessFrame;
// The character swings at a box closer than its reach; the bot stops a little inside it.
constexpr float kStopAtBox = 1.7f;
// Metres a box's toughness is worth when choosing the next one.
constexpr float kToughnessCost = 4.5f;
// In melee the bot stays outside the enemies' own reach (2) and inside its own (2.4).
constexpr float kMeleeDistance = 2.2f;
constexpr float kGunDistance = 6.f;
// The walls of the arena, seen from the inside: keep this far from them.
constexpr float kWallMargin = 3.5f;
constexpr float kArenaHalfLength = content::layout::kHalfLength;
constexpr float kArenaHalfWidth = content::layout::kHalfWidth;

float Flat(vec3 a, vec3 b) {
    vec3 d = b - a;
    d.y = 0;
    return glm::length(d);
}

vec3 FlatDir(vec3 from, vec3 to) {
    vec3 d = to - from;
    d.y = 0;
    return Normalized(d);
}

}  // namespace

namespace {
/// A 32-bit start for the bot's generator from a 64-bit seed (the two halves folded, then
/// one splitmix-style scramble so that neighbouring seeds start far apart).
uint32_t BotSeed(uint64_t seed) {
    uint64_t z = seed + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return static_cast<uint32_t>(z ^ (z >> 32));
}
}  // namespace

LevelBot::LevelBot(Engine& engine, LevelView& view, ArenaView& arena, Settings settings)
    : engine_(engine),
      view_(view),
      arenaView_(arena),
      settings_(settings),
      finger_(engine),
      shopper_(finger_, view.cardScreens(), settings.shopping),
      arena_(finger_, arena, settings.arena, settings.shopping),
      rng_(BotSeed(settings.seed)) {}

void LevelBot::BeginAttempt(int number) {
    attempt_ = number;
    arenaTrip_ = false;
    // The start screen may already be up (loaded by the last attempt's continue or retry):
    // the next look takes it as new, so that this attempt's plan for it counts.
    sceneSerial_ = 0;
}

vec2 LevelBot::LootStickFor(vec3 heading) {
    // Stick up runs toward world −x and stick right toward world +z.
    return Normalized(vec2(heading.z, -heading.x));
}

void LevelBot::Tick() {
    InputState& input = engine_.input();
    // The frame after a press belongs to its release.
    if (finger_.Tick()) {
        input.SetStick(vec2(0));
        return;
    }

    if (!view_.Refresh()) {
        input.SetStick(vec2(0));
        if (arenaView_.Refresh()) arena_.Tick(kFrame);
        return;
    }
    if (view_.sceneSerial() != sceneSerial_) {
        sceneSerial_ = view_.sceneSerial();
        sceneTime_ = 0;
        resultTime_ = 0;
        pauseStep_ = 0;
        lootSeconds_ = 0;
        const bool arenaDue = settings_.arenaEvery > 0 && attempt_ > 0 &&
                              attempt_ % settings_.arenaEvery == 0 && !arenaTrip_;
        shopper_.Reset(arenaDue);
    }
    sceneTime_ += kFrame;

    // Results first: they cover everything else.
    if (view_.unlockShown()) {
        input.SetStick(vec2(0));
        finger_.TryPress(view_.unlockClose());
        return;
    }
    if (view_.completeShown() || view_.failShown()) {
        input.SetStick(vec2(0));
        resultTime_ += kFrame;
        if (settings_.leaveResults && resultTime_ >= settings_.resultSeconds)
            finger_.TryPress(view_.completeShown() ? view_.continueButton() : view_.retryButton());
        return;
    }
    resultTime_ = 0;

    if (view_.tapToStartShown()) {
        input.SetStick(vec2(0));
        if (sceneTime_ < settings_.settleSeconds) return;
        if (settings_.shop && shopper_.Tick(kFrame)) return;
        // The arena loads at the end of the frame of the press's release.
        if (shopper_.leftForArena()) {
            arenaTrip_ = true;
            return;
        }
        if (settings_.buyUpgrades)
            for (Button* b : view_.UpgradeButtons())
                if (finger_.TryPress(b)) return;
        finger_.TryPress(view_.tapToStart());
        return;
    }

    if (PauseOnce()) {
        input.SetStick(vec2(0));
        return;
    }

    Transform* character = view_.character();
    if (!character || settings_.style == Style::Idle) {
        input.SetStick(vec2(0));
        return;
    }
    if (view_.lootPhaseShown())
        input.SetStick(LootStick(*character));
    else
        input.SetStick(CombatStick(*character));
}

bool LevelBot::PauseOnce() {
    if (view_.lootPhaseShown()) lootSeconds_ += kFrame;
    switch (pauseStep_) {
        case 0:
            if (lootSeconds_ < 1 || !finger_.TryPress(view_.pauseButton())) return false;
            pauseStep_ = 1;
            return true;
        case 1:
            if (!view_.pauseShown()) {
                // The press has had its frames: when no panel came up, play on.
                if (finger_.busy()) return true;
                pauseStep_ = 2;
                return false;
            }
            if (finger_.TryPress(view_.resumeButton())) pauseStep_ = 2;
            return true;
        default:
            // The panel closes a moment after the resume.
            return view_.pauseShown();
    }
}

vec2 LevelBot::LootStick(Transform& character) {
    const vec3 here = character.position();
    std::vector<LevelView::BoxSighting> boxes = view_.Boxes();
    if (boxes.empty()) return vec2(0);
    // The nearest box, counting a tough-looking one as farther away: it takes more blows.
    vec3 nearest = boxes.front().position;
    float best = std::numeric_limits<float>::infinity(), bestCost = best;
    for (const LevelView::BoxSighting& b : boxes) {
        const float d = Flat(here, b.position);
        const float cost = d + kToughnessCost * static_cast<float>(b.toughness);
        if (cost < bestCost) {
            bestCost = cost;
            best = d;
            nearest = b.position;
        }
    }
    if (best < kStopAtBox) {
        progressClock_ = 0;
        lastPosition_ = here;
        return vec2(0);
    }
    vec3 heading = FlatDir(here, nearest);
    // Blocked by something on the way: walk around it for a moment.
    progressClock_ += kFrame;
    if (progressClock_ >= 0.5f) {
        if (Flat(here, lastPosition_) < 0.6f) {
            sidestepTime_ = 0.6f;
            rng_ = rng_ * 1664525u + 1013904223u;
            sidestepSign_ = (rng_ >> 16) & 1 ? 1.f : -1.f;
        }
        progressClock_ = 0;
        lastPosition_ = here;
    }
    if (sidestepTime_ > 0) {
        sidestepTime_ -= kFrame;
        const vec3 side(-heading.z * sidestepSign_, 0, heading.x * sidestepSign_);
        heading = Normalized(side * 0.9f + heading * 0.3f);
    }
    return LootStickFor(heading);
}

vec2 LevelBot::CombatStick(Transform& character) {
    const vec3 here = character.position();
    std::vector<vec3> enemies = view_.EnemyPositions();
    if (enemies.empty()) return vec2(0);

    // Enemies still in the ground do not chase yet; the nearest standing one sets the pace.
    vec3 nearest = enemies.front();
    float best = std::numeric_limits<float>::infinity();
    for (vec3 e : enemies)
        if (float d = Flat(here, e); d < best) {
            best = d;
            nearest = e;
        }

    const bool gun = view_.gunInHand();
    const float want = gun ? kGunDistance : kMeleeDistance;
    const vec3 toward = FlatDir(here, nearest);
    vec3 move(0);
    // Hold the distance to the nearest enemy.
    if (best > want + 0.25f)
        move += toward;
    else if (best < want - 0.15f)
        move -= toward * 1.4f;
    // Others that come too close push the bot away.
    for (vec3 e : enemies) {
        const float d = Flat(here, e);
        if (d < 1e-3f || e == nearest) continue;
        if (d < want + 0.6f) move -= FlatDir(here, e) * ((want + 0.6f - d) / (want + 0.6f)) * 1.6f;
    }
    // Circle around the target, changing direction now and then.
    strafeClock_ += kFrame;
    if (strafeClock_ > 3.5f) {
        strafeClock_ = 0;
        strafeSign_ = -strafeSign_;
    }
    move += vec3(-toward.z, 0, toward.x) * (0.7f * strafeSign_);
    // Stay off the walls: the closer, the harder the push back toward the middle.
    auto push = [](float position, float half) {
        const float inside = half - kWallMargin;
        if (position > inside) return -(position - inside) / kWallMargin * 3.f;
        if (position < -inside) return (-inside - position) / kWallMargin * 3.f;
        return 0.f;
    };
    move.x += push(here.x, kArenaHalfLength);
    move.z += push(here.z, kArenaHalfWidth);
    move = Normalized(move);
    // Right at a wall, never walk into it: slide along it instead.
    constexpr float kTouch = 1.6f;
    if ((here.x > kArenaHalfLength - kTouch && move.x > 0) ||
        (here.x < -kArenaHalfLength + kTouch && move.x < 0))
        move.x = 0;
    if ((here.z > kArenaHalfWidth - kTouch && move.z > 0) ||
        (here.z < -kArenaHalfWidth + kTouch && move.z < 0))
        move.z = 0;
    if (move == vec3(0)) return vec2(0);

    // The character faces its aim point: the stick moves it in its own axes.
    const vec3 right = character.right();
    const vec3 forward = character.forward();
    vec2 stick(glm::dot(move, vec3(right.x, 0, right.z)),
               glm::dot(move, vec3(forward.x, 0, forward.z)));
    const float len = glm::length(stick);
    return len > 1e-4f ? stick / std::max(len, 1.f) : vec2(0);
}

}  // namespace app::sim
