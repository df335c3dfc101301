/*
 * Turns small tables of limb angles into keyframe clips and wires those clips into two state
 * machines, one for the player character and one for the enemies. A Pose is filled in, Clip writes
 * it as keys on the hips and six limbs, and the finished clips become states joined by
 * transitions. Parameters, states and events are matched by string, so a rename must reach the
 * code that sets or receives them. Each controller is built on the first call and the same object
 * is handed to every later caller.
 */
#include "content/character_animation.h"

#include "content/tuning.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

using namespace platform;

namespace content::animation {

namespace {

// Paths follow the rig's nesting: head and arms hang below the torso and lean with it, while the
// legs hang from the hips and ignore torso rotation. A node renamed in the rig must be renamed
// here too.
constexpr const char* kHips = "Hips";
constexpr const char* kTorso = "Hips/Torso";
constexpr const char* kHead = "Hips/Torso/Head";
constexpr const char* kArmL = "Hips/Torso/ArmL";
constexpr const char* kArmR = "Hips/Torso/ArmR";
constexpr const char* kLegL = "Hips/LegL";
constexpr const char* kLegR = "Hips/LegR";
// Clip keys the hips' absolute local position, so this rest height is added to every lift: a
// hipsLift of 0.35 puts the hips at 1.17.
constexpr float kHipsHeight = 0.82f;

/// One pose: rotations (Euler degrees) of every limb and the hips' height offset.
struct Pose {
    // A limb left unset is still keyed, at zero rotation, so omitting one means "straight", not
    // "unchanged".
    vec3 torso{0}, head{0}, armL{0}, armR{0}, legL{0}, legR{0};
    float hipsLift = 0;
};

/// A clip keying every limb at each (time, pose), so no state leaves a limb where another put it.
std::shared_ptr<AnimationClip> Clip(std::string name, float length, bool loop,
                                    std::initializer_list<std::pair<float, Pose>> keys,
                                    ClipInterpolation i = ClipInterpolation::Smooth) {
    auto clip = std::make_shared<AnimationClip>(std::move(name), length, loop);
    for (const auto& [t, p] : keys) {
        // The seven tracks get a key at every time in the list, all with the same interpolation.
        // Times are expected in ascending order, ending at the clip's length.
        clip->Position(kHips, t, vec3(0, kHipsHeight + p.hipsLift, 0), i);
        clip->Rotation(kTorso, t, p.torso, i);
        clip->Rotation(kHead, t, p.head, i);
        clip->Rotation(kArmL, t, p.armL, i);
        clip->Rotation(kArmR, t, p.armR, i);
        clip->Rotation(kLegL, t, p.legL, i);
        clip->Rotation(kLegR, t, p.legR, i);
    }
    return clip;
}

Pose Stand() {
    Pose p;
    p.armL = {0, 0, -6};
    p.armR = {0, 0, 6};
    return p;
}

/// The gun-holding arms over another pose.
Pose Aim(Pose p) {
    // Both arm rotations are replaced, not added to, so any arm swing in the given pose is lost
    // while torso, legs and hips lift survive. The pose is passed by value, leaving the caller's
    // copy as it was.
    p.armR = {-84, 0, 0};
    p.armL = {-74, 28, 0};
    return p;
}

/// A half-second stride loop: a, the passing pose, b, the passing pose again, a.
AnimationClipPtr Stride(std::string name, Pose a, Pose mid, Pose b, bool aim) {
    // The passing pose needs the gun arms as well, or the hands would leave the gun twice in each
    // stride.
    if (aim) {
        a = Aim(a);
        b = Aim(b);
        mid = Aim(mid);
    }
    // The first and last keys are the same pose, so the loop wraps without a jump.
    return Clip(std::move(name), 0.5f, true,
                {{0, a}, {0.125f, mid}, {0.25f, b}, {0.375f, mid}, {0.5f, a}});
}

AnimationClipPtr Idle(std::string name, bool aim) {
    Pose a = Stand(), b = Stand();
    b.hipsLift = -0.02f;
    b.torso = {3, 0, 0};
    b.armL = {0, 0, -9};
    b.armR = {0, 0, 9};
    // Applied after the arm angles above, which it overwrites: with a gun, only the small dip and
    // the 3 degree lean are left of the breathing.
    if (aim) {
        a = Aim(a);
        b = Aim(b);
    }
    return Clip(std::move(name), 1.6f, true, {{0, a}, {0.8f, b}, {1.6f, a}});
}

AnimationClipPtr Run(std::string name, bool aim) {
    Pose a, b, mid;
    // Each arm swings against the leg on its own side: in a, the left leg is at -38 and the left
    // arm at 32. Pose b swaps the signs, and mid lifts the body by 0.07 with straight legs.
    a.torso = b.torso = mid.torso = {10, 0, 0};
    a.legL = {-38, 0, 0};
    a.legR = {38, 0, 0};
    a.armL = {32, 0, -6};
    a.armR = {-32, 0, 6};
    b.legL = {38, 0, 0};
    b.legR = {-38, 0, 0};
    b.armL = {-32, 0, -6};
    b.armR = {32, 0, 6};
    mid.hipsLift = 0.07f;
    mid.armL = {0, 0, -6};
    mid.armR = {0, 0, 6};
    return Stride(std::move(name), a, mid, b, aim);
}

// side is 1 for right and -1 for left and flips the sign of every roll angle: the torso leans by
// -6 degrees going right and by 6 going left.
AnimationClipPtr Strafe(std::string name, float side, bool aim) {
    Pose a = Stand(), b = Stand(), mid = Stand();
    a.torso = b.torso = mid.torso = {0, 0, -6 * side};
    a.legL = {0, 0, -18 * side};
    a.legR = {0, 0, 24 * side};
    b.legL = {0, 0, 10 * side};
    b.legR = {0, 0, -6 * side};
    mid.hipsLift = 0.06f;
    return Stride(std::move(name), a, mid, b, aim);
}

AnimationClipPtr Swing() {
    Pose start = Stand(), windup = Stand(), strike = Stand(), end = Stand();
    start.armR = {-20, 0, 8};
    windup.armR = {-168, 10, 10};
    windup.torso = {-4, -22, 0};
    strike.armR = {-38, -10, 4};
    strike.torso = {14, 24, 0};
    strike.hipsLift = -0.04f;
    // The keys fall at 0, 0.12, 0.2 and 0.45 seconds. kSwingEventAt has to stay between 0.12 and
    // kSwingSeconds to keep them in order.
    auto clip = Clip("MeleeSwing", kSwingSeconds, false,
                     {{0, start}, {0.12f, windup}, {kSwingEventAt, strike}, {kSwingSeconds, end}});
    // Shares its time with the strike key, so the blow is reported as the arm comes down, 0.08
    // seconds after the top of the windup.
    clip->AddEvent(kSwingEventAt, "CallMeleeAttack");
    return clip;
}

AnimationClipPtr Hurt() {
    Pose hit = Stand(), end = Stand();
    hit.torso = {-20, 0, 0};
    hit.head = {-16, 0, 0};
    hit.armL = {10, 0, -28};
    hit.armR = {10, 0, 28};
    return Clip("TakeDamage", 0.3f, false, {{0, Stand()}, {0.08f, hit}, {0.3f, end}});
}

AnimationClipPtr Win() {
    Pose up, down;
    up.armL = {-172, 0, -24};
    up.armR = {-172, 0, 24};
    up.hipsLift = 0.35f;
    up.legL = {-25, 0, 0};
    up.legR = {-25, 0, 0};
    // Copying up keeps the unset limbs equal in both poses; the lift, legs and arms are then
    // overwritten, so the character jumps between them.
    down = up;
    down.hipsLift = 0;
    down.legL = down.legR = vec3(0);
    down.armL = {-150, 0, -40};
    down.armR = {-150, 0, 40};
    return Clip("Win", 0.7f, true, {{0, down}, {0.35f, up}, {0.7f, down}});
}

AnimationClipPtr DrawGun() {
    Pose start = Stand();
    Pose end = Aim(Stand());
    Pose over = end;
    // The right arm overshoots to -110 and settles back to -84 while the left is already in place.
    // The last pose is the one GunIdle starts from.
    over.armR = {-110, 0, 0};
    return Clip("DrawGun", 0.3f, false, {{0, start}, {0.15f, over}, {0.3f, end}});
}

AnimationClipPtr Throw() {
    Pose aim = Aim(Stand());
    Pose back = aim;
    back.armR = {-175, 0, 10};
    back.torso = {-8, -15, 0};
    Pose release = Stand();
    release.armR = {-60, 0, 0};
    release.torso = {14, 15, 0};
    // Starts in the gun-holding pose and ends standing empty-handed, because the state leads to
    // "Move" and not to "GunMove".
    auto clip = Clip("Throw", kThrowSeconds, false,
                     {{0, aim}, {0.15f, back}, {kThrowEventAt, release}, {kThrowSeconds, Stand()}});
    // The event is spelled "GunTrow" and must match the receiver's name exactly.
    clip->AddEvent(kThrowEventAt, "GunTrow");
    return clip;
}

AnimationClipPtr LevelUp() {
    Pose up = Stand();
    up.armL = {-165, 0, -30};
    up.armR = {-165, 0, 30};
    up.hipsLift = 0.3f;
    auto clip = Clip("LevelUp", 0.6f, false, {{0, Stand()}, {0.3f, up}, {0.6f, Stand()}});
    // Clip never keys the model's own node, so the spin is added as an extra track on the empty
    // path. It ends at 360 degrees, the same facing as at 0.
    clip->Rotation("", 0, vec3(0))
        .Rotation("", 0.3f, vec3(0, 180, 0))
        .Rotation("", 0.6f, vec3(0, 360, 0));
    return clip;
}

/// The locomotion blend: idle in the centre, running forward and back, strafing to the sides.
void AddLocomotion(AnimatorController& c, std::string state, bool aim) {
    const std::string tag = aim ? "Gun" : "";
    // X is sideways and Y is forward, with the clips placed one unit from the centre. Running back
    // can use the forward stride because its key order a, mid, b, mid, a reads the same in
    // reverse.
    c.AddBlend2D(std::move(state), "X", "Y",
                 {{vec2(0, 0), Idle(tag + "Idle", aim)},
                  {vec2(0, 1), Run(tag + "Run", aim)},
                  {vec2(0, -1), Run(tag + "RunBack", aim)},
                  {vec2(1, 0), Strafe(tag + "StrafeRight", 1, aim)},
                  {vec2(-1, 0), Strafe(tag + "StrafeLeft", -1, aim)}});
}

}  // namespace

AnimatorControllerPtr CharacterController() {
    static const AnimatorControllerPtr controller = [] {
        auto c = std::make_shared<AnimatorController>("Character");
        c->AddBool("isWalking");
        c->AddFloat("X");
        c->AddFloat("Y");
        c->AddTrigger("MeleeAttack");
        c->AddTrigger("TakeDamage");
        c->AddTrigger("Win");
        c->AddTrigger("DrawGun");
        // The trigger is "Trow" although the state it leads to is "Throw"; setting "Throw" would
        // not reach it.
        c->AddTrigger("Trow");
        c->AddTrigger("LevelUpTrigger");
        c->AddBool("LevelUp");
        c->AddBool("isMelee", true);
        c->AddBool("isHandgun");

        AddLocomotion(*c, "Move", false);
        AddLocomotion(*c, "GunMove", true);
        c->AddState("MeleeSwing", Swing());
        c->AddState("TakeDamage", Hurt());
        c->AddState("Win", Win());
        c->AddState("DrawGun", DrawGun());
        c->AddState("Throw", Throw());
        c->AddState("LevelUp", LevelUp());
        c->SetDefaultState("Move");

        // Win and Throw can interrupt any state, even a swing. Win has no transition of its own
        // leading out, so the cheer keeps looping unless a throw is triggered.
        c->AddAnyStateTransition("Win").If("Win").Duration(0.1f);
        c->AddAnyStateTransition("Throw").If("Trow").Duration(0.05f);
        // isHandgun is a bool, not a trigger, so this pair keeps the locomotion in step with it
        // for as long as it holds its value.
        c->AddTransition("Move", "GunMove").If("isHandgun").Duration(0.1f);
        c->AddTransition("GunMove", "Move").IfNot("isHandgun").Duration(0.1f);
        // Swings start only from "Move"; there is no such transition from "GunMove".
        c->AddTransition("Move", "MeleeSwing").If("MeleeAttack").Duration(0.04f);
        c->AddTransition("MeleeSwing", "Move").ExitTime(1).Duration(0.06f);
        c->AddTransition("Move", "TakeDamage").If("TakeDamage").Duration(0.04f);
        c->AddTransition("GunMove", "TakeDamage").If("TakeDamage").Duration(0.04f);
        // Damage taken with a gun in hand also returns here first; if isHandgun is still set, the
        // Move to GunMove transition then brings the gun pose back.
        c->AddTransition("TakeDamage", "Move").ExitTime(1).Duration(0.06f);
        // Drawing is reached only through "GunMove", so isHandgun has to be set along with the
        // trigger.
        c->AddTransition("GunMove", "DrawGun").If("DrawGun").Duration(0.04f);
        c->AddTransition("DrawGun", "GunMove").ExitTime(1).Duration(0.05f);
        c->AddTransition("Throw", "Move").ExitTime(1).Duration(0.06f);
        c->AddTransition("Move", "LevelUp").If("LevelUpTrigger").Duration(0.05f);
        c->AddTransition("LevelUp", "Move").ExitTime(1).Duration(0.08f);
        return c;
    }();
    return controller;
}

AnimatorControllerPtr EnemyController() {
    static const AnimatorControllerPtr controller = [] {
        using tuning::enemy::kAttackEventAt;
        using tuning::enemy::kAttackSeconds;
        Pose climbA, climbB;
        climbA.armL = {-160, 0, -20};
        climbA.armR = {-120, 0, 20};
        climbB.armL = {-120, 0, -20};
        climbB.armR = {-160, 0, 20};
        climbA.torso = climbB.torso = {15, 0, 0};
        // The arms trade places every half second as if climbing. The hips stay at rest height
        // throughout, so this clip does not itself raise the enemy.
        auto rise = Clip("Rise", 3.f, false,
                         {{0, climbA},
                          {0.5f, climbB},
                          {1.f, climbA},
                          {1.5f, climbB},
                          {2.f, climbA},
                          {2.5f, climbB},
                          {3.f, Stand()}});

        Pose a, b, mid;
        a.torso = b.torso = mid.torso = {12, 0, 0};
        a.legL = {-30, 0, 0};
        a.legR = {30, 0, 0};
        a.armL = {-40, 0, -10};
        a.armR = {-50, 0, 10};
        b.legL = {30, 0, 0};
        b.legR = {-30, 0, 0};
        b.armL = {-50, 0, -10};
        b.armR = {-40, 0, 10};
        // Replaces the whole pose, so mid keeps a's raised arms and lean and differs only in its
        // straight legs and small lift.
        mid = a;
        mid.legL = mid.legR = vec3(0);
        mid.hipsLift = 0.05f;
        auto walk =
            Clip("Walk", 0.6f, true, {{0, a}, {0.15f, mid}, {0.3f, b}, {0.45f, mid}, {0.6f, a}});

        Pose ready = a, windup = a, strike = a;
        ready.legL = ready.legR = vec3(0);
        // Windup and strike are copied again now that the legs of ready are straight; the copies
        // made above still hold the stride.
        windup = ready;
        windup.armR = {-165, 0, 12};
        windup.torso = {-8, -15, 0};
        strike = ready;
        strike.armR = {-30, 0, 6};
        strike.torso = {22, 12, 0};
        strike.hipsLift = -0.05f;
        // The windup time is derived from the blow's, so retuning kAttackEventAt moves both and
        // keeps their order: a blow at 0.5 would put the windup at 0.35. kAttackSeconds must be
        // later than the blow.
        auto attack = Clip("Attack", kAttackSeconds, false,
                           {{0, ready},
                            {kAttackEventAt * 0.7f, windup},
                            {kAttackEventAt, strike},
                            {kAttackSeconds, ready}});
        attack->AddEvent(kAttackEventAt, "Attack");

        Pose flinch = a;
        flinch.torso = {-18, 0, 0};
        flinch.head = {-15, 0, 0};
        auto hit = Clip("Flinch", 0.25f, false, {{0, a}, {0.08f, flinch}, {0.25f, a}});

        Pose cheerUp = Stand(), cheerDown = Stand();
        cheerUp.armL = {-170, 0, -25};
        cheerUp.armR = {-170, 0, 25};
        cheerUp.hipsLift = 0.25f;
        cheerDown.armL = {-140, 0, -35};
        cheerDown.armR = {-140, 0, 35};
        auto cheer =
            Clip("Cheer", 0.6f, true, {{0, cheerDown}, {0.3f, cheerUp}, {0.6f, cheerDown}});

        auto c = std::make_shared<AnimatorController>("Enemy");
        c->AddTrigger("TakeDamage");
        c->AddTrigger("Hit");
        c->AddTrigger("Attack");
        c->AddBool("Idle");
        c->AddState("Rise", rise);
        c->AddState("Walk", walk);
        c->AddState("Attack", attack);
        c->AddState("Flinch", hit);
        c->AddState("Cheer", cheer);
        c->SetDefaultState("Rise");
        // Cheer can cut into any state, including the rise, and no transition leads out of it.
        c->AddAnyStateTransition("Cheer").If("Idle").Duration(0.15f);
        c->AddTransition("Rise", "Walk").ExitTime(1).Duration(0.15f);
        c->AddTransition("Walk", "Attack").If("Attack").Duration(0.06f);
        c->AddTransition("Attack", "Walk").ExitTime(1).Duration(0.08f);
        // A flinch starts only from "Walk", so a hit during an attack does not interrupt the blow.
        c->AddTransition("Walk", "Flinch").If("Hit").Duration(0.03f);
        c->AddTransition("Flinch", "Walk").ExitTime(1).Duration(0.05f);
        return c;
    }();
    return controller;
}

}  // namespace content::animation
