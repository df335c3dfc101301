#pragma once
// The Animator component runs a shared AnimatorController on its object: its own parameter
// values, the playing state and a cross-fade, the pose written to the transforms the clips name,
// and the clips' events sent as messages to its object. The AnimationSystem advances it once per
// frame (after navigation, before LateUpdate); a disabled animator is frozen where it stands and
// resumes when enabled again; a destroyed one stops at once, even before the end of the frame.
#include "platform/animation/animator_controller.h"
#include "platform/component.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AnimationSystem;
class Transform;

/// Which clock drives an animator: scaled game time, or real time (UI that plays while paused).
enum class AnimatorUpdateMode : uint8_t { Normal, UnscaledTime };

class Animator : public Behaviour {
public:
    Animator() = default;
    explicit Animator(AnimatorControllerPtr controller);
    ~Animator() override;

    /// The clock it advances on.
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    /// Multiplies the speed of every state (0 or above).
    float speed = 1;

    /// Starts the controller's default state with the parameters at their defaults.
    void SetController(AnimatorControllerPtr controller);
    /// The shared controller, or nullptr.
    const AnimatorControllerPtr& controller() const { return controller_; }

    // Parameters. A name the controller lacks, or of another type, logs once and does nothing.
    /// Sets a bool parameter.
    void SetBool(std::string_view name, bool value);
    /// Sets a float parameter (a non-finite value is taken as 0).
    void SetFloat(std::string_view name, float value);
    /// Sets an int parameter.
    void SetInteger(std::string_view name, int value);
    /// Sets a trigger; it stays set until a transition that tests it is taken.
    void SetTrigger(std::string_view name);
    /// Clears a trigger that no transition has consumed yet.
    void ResetTrigger(std::string_view name);
    /// A bool's value, or whether a trigger is set.
    bool GetBool(std::string_view name) const;
    /// A float's value (0 for an unknown name).
    float GetFloat(std::string_view name) const;
    /// An int's value (0 for an unknown name).
    int GetInteger(std::string_view name) const;
    /// True when the controller declares the parameter (no log line either way).
    bool HasParameter(std::string_view name) const;

    /// The playing state (during a cross-fade, the state faded into); "" without a controller.
    const std::string& currentStateName() const;
    /// currentStateName() == name.
    bool IsInState(std::string_view name) const { return currentStateName() == name; }
    /// Time in the playing state in loops of its clip (1 = one full pass; grows past 1).
    float normalizedTime() const { return static_cast<float>(current_.time); }
    /// True while a cross-fade runs.
    bool isInTransition() const { return fading_; }
    /// Jumps to a state at once (no cross-fade), at `normalizedTime`.
    void Play(std::string_view stateName, float normalizedTime = 0);
    /// Resolves the clips' transform paths again (after the hierarchy changed) and takes the
    /// transforms' current values as the rest pose.
    void Rebind();

protected:
    void OnAttached() override;
    void OnDetached() override;

private:
    friend class AnimationSystem;

    struct ParamValue {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Playback {
        int state = -1;
        double time = 0;              // normalized, at the end of this frame's advance
        double prev = 0;              // normalized, at its start
        bool inclusive = true;        // the next window includes its start (state just entered)
        bool windowInclusive = true;  // the window just stepped included its start
        int dominant = -1;            // the clip whose events fire (heaviest blend child)
        std::vector<float> weights;   // per blend child, sized at bind
    };
    /// One (transform, property) pair written by the clips.
    struct Channel {
        Ref<Transform> target;
        ClipProperty property;
        vec3 rest;
        quat restRotation;
        vec4 sum;
        float weight;
        bool driven;
    };

    /// One frame of `dt` seconds on the animator's clock; appends the events passed.
    void Advance(float dt, std::vector<const AnimationEvent*>& events);
    void ResetState();
    void EnsureState();
    void BindTransforms();
    /// Settles the state and binds the transforms without playing.
    void Prepare();
    void ComputeWeights(Playback& pb) const;
    double StateLength(const Playback& pb) const;
    bool StateLoops(int state) const;
    void StepPlayback(Playback& pb, float dt) const;
    void CollectEvents(Playback& pb, std::vector<const AnimationEvent*>& out) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitReached(const AnimatorTransition& t) const;
    void TryTransition(std::vector<const AnimationEvent*>& out);
    void Take(const AnimatorTransition& t, std::vector<const AnimationEvent*>& out);
    void SamplePose();
    void Accumulate(const Playback& pb, float weight);
    void AccumulateClip(int clip, double normalizedTime, bool loop, float weight);
    int Param(std::string_view name, AnimatorParameterType type, const char* op) const;
    /// True the first time this (kind, key) pair is seen: callers log only then.
    bool FirstWarning(std::string_view kind, std::string_view key) const;

    AnimatorControllerPtr controller_;
    uint32_t stateRevision_ = 0;
    bool bound_ = false;
    std::vector<ParamValue> params_;
    Playback current_;
    Playback previous_;  // the state faded out of, while fading_
    bool fading_ = false;
    float fadeElapsed_ = 0;
    float fadeDuration_ = 0;
    /// Grows whenever playback jumps (new controller, Play): events gathered before the jump
    /// are dropped.
    uint32_t playGeneration_ = 0;
    std::vector<Channel> channels_;
    std::vector<int32_t> trackChannel_;      // per track of each controller clip, -1 unbound
    std::vector<uint32_t> clipTrackOffset_;  // first entry in trackChannel_ per clip
    mutable std::vector<std::string> warned_;

    AnimationSystem* system_ = nullptr;
    int32_t systemIndex_ = -1;
};

}  // namespace platform
