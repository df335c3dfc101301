#pragma once
// The state machine an Animator runs: parameters with defaults, states playing a clip or a blend
// of clips, and transitions between them. Content builds a controller once and shares it
// (std::shared_ptr<const AnimatorController>) between every animator that uses it; each animator
// keeps its own parameter values and playback.
#include "platform/animation/animation_clip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class AnimatorParameterType : uint8_t { Float, Int, Bool, Trigger };

/// "float", "int", "bool" or "trigger", for log lines.
const char* ParameterTypeName(AnimatorParameterType type);

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

/// If: a bool is true or a trigger is set. IfNot: a bool is false. Greater/Less: a float (or an
/// int) compared with the threshold. Equals/NotEqual: an int compared with the threshold.
enum class AnimatorConditionMode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    /// Source state, or -1 for a transition from any state.
    int from = -1;
    int to = -1;
    /// All must hold. Triggers named here are consumed when the transition is taken.
    std::vector<AnimatorCondition> conditions;
    /// With an exit time the transition waits until the source state's normalized time
    /// reaches `exitTime` (for a looping state with an exit time below 1: each time a loop
    /// passes it).
    bool hasExitTime = false;
    float exitTime = 1;
    /// Cross-fade in seconds of the animator's clock; 0 switches at once.
    float duration = 0;
    /// Any-state transitions only: whether it may restart the state it leads to.
    bool canTransitionToSelf = false;
    /// False after a build error (an unknown parameter): the transition is never taken.
    bool valid = true;
};

enum class BlendType : uint8_t { None, Simple1D, Freeform2D };

/// A clip in a blend, at its threshold (1D: position.x) or its point (2D).
struct BlendChild {
    int clip = -1;
    vec2 position{0};
};

struct AnimatorState {
    std::string name;
    BlendType blend = BlendType::None;
    /// The state's clip (BlendType::None); -1 for an empty state, which holds the pose.
    int clip = -1;
    std::vector<BlendChild> children;
    int blendParameterX = -1;
    int blendParameterY = -1;
    /// Playback speed (0 or above).
    float speed = 1;
};

class AnimatorController;

/// Adds conditions and timing to a transition just created (safe to keep while the
/// controller is built further: it names the transition by index).
class TransitionBuilder {
public:
    /// A bool is true or a trigger is set.
    TransitionBuilder& If(std::string_view boolOrTrigger);
    /// A bool is false.
    TransitionBuilder& IfNot(std::string_view boolName);
    /// A float or int is above the threshold.
    TransitionBuilder& Greater(std::string_view parameter, float threshold);
    /// A float or int is below the threshold.
    TransitionBuilder& Less(std::string_view parameter, float threshold);
    /// An int equals the value.
    TransitionBuilder& Equals(std::string_view intName, int value);
    /// An int differs from the value.
    TransitionBuilder& NotEqual(std::string_view intName, int value);
    /// Waits until the source state's normalized time reaches `normalizedTime`.
    TransitionBuilder& ExitTime(float normalizedTime);
    /// Cross-fade duration in seconds.
    TransitionBuilder& Duration(float seconds);
    /// Any-state transitions: whether it may restart the state it leads to (default: no).
    TransitionBuilder& CanTransitionToSelf(bool allow);
    /// The transition's index in the controller's transitions().
    int index() const { return index_; }

private:
    friend class AnimatorController;
    TransitionBuilder(AnimatorController& c, int index) : controller_(&c), index_(index) {}
    TransitionBuilder& Add(std::string_view parameter, AnimatorConditionMode mode, float threshold);
    AnimatorController* controller_;
    int index_;
};

class AnimatorController {
public:
    explicit AnimatorController(std::string name = "");

    const std::string& name() const { return name_; }

    // ---- building (content, before any animator uses the controller) ----
    /// Each returns the parameter's index; a name already used returns -1 with a log line.
    int AddFloat(std::string name, float defaultValue = 0);
    int AddInt(std::string name, int defaultValue = 0);
    int AddBool(std::string name, bool defaultValue = false);
    int AddTrigger(std::string name);

    /// A state playing `clip` (nullptr: an empty state). The first state added is the default.
    int AddState(std::string name, AnimationClipPtr clip, float speed = 1);
    /// A blend of clips by a float parameter, each clip at its threshold.
    int AddBlend1D(std::string name, std::string_view parameter,
                   std::vector<std::pair<float, AnimationClipPtr>> children, float speed = 1);
    /// A blend of clips by two float parameters, each clip at its point (freeform: weights by
    /// gradient bands, so the clip at the sampled point plays alone).
    int AddBlend2D(std::string name, std::string_view parameterX, std::string_view parameterY,
                   std::vector<std::pair<vec2, AnimationClipPtr>> children, float speed = 1);
    void SetDefaultState(std::string_view name);

    /// A transition between two named states.
    TransitionBuilder AddTransition(std::string_view from, std::string_view to);
    /// A transition from whichever state is playing. Any-state transitions are checked before
    /// the current state's own, in the order added.
    TransitionBuilder AddAnyStateTransition(std::string_view to);

    // ---- reading ----
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    /// Every clip used by a state, each once.
    const std::vector<AnimationClipPtr>& clips() const { return clips_; }
    int defaultState() const { return defaultState_; }
    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;
    /// Indices into transitions(): the any-state ones, then those leaving `state`.
    const std::vector<int>& anyStateTransitions() const { return anyTransitions_; }
    const std::vector<int>& TransitionsFrom(int state) const;
    /// Grows with every change; an animator re-binds when it sees a new revision.
    uint32_t revision() const { return revision_; }

private:
    friend class TransitionBuilder;
    int AddParameter(AnimatorParameter p);
    int AddStateRecord(AnimatorState s);
    int ClipIndex(const AnimationClipPtr& clip);
    /// The float parameter a blend state reads, or -1 with a log line.
    int BlendParameter(std::string_view state, std::string_view parameter) const;
    TransitionBuilder AddTransitionRecord(int from, int to, std::string_view fromName,
                                          std::string_view toName);

    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<AnimationClipPtr> clips_;
    std::vector<int> anyTransitions_;
    std::vector<std::vector<int>> stateTransitions_;
    int defaultState_ = -1;
    uint32_t revision_ = 1;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace platform
