/*
 * Builds the tables of an animation state machine and turns the names content passes in into
 * indices as each call arrives. Names resolve at once, so parameters come before the blend states
 * and conditions that read them, and states before the transitions that join them. A refused
 * parameter or state returns -1 and leaves its table as it was, while a bad transition is kept but
 * marked invalid so that its builder can still be chained. Successful additions and edits to a
 * transition raise the revision, which tells an animator to bind again.
 */
#include "platform/animation/animator_controller.h"

#include "platform/log.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Decides whether a condition can test a parameter of this type. A trigger can be tested for being
// set but not for being clear, and equality is limited to ints, so Equals on a float is refused.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    switch (mode) {
        case M::If:
            return type == T::Bool || type == T::Trigger;
        case M::IfNot:
            return type == T::Bool;
        case M::Greater:
        case M::Less:
            return type == T::Float || type == T::Int;
        case M::Equals:
        case M::NotEqual:
            return type == T::Int;
    }
    // Reached only by a mode value outside the enum, which then fits no type.
    return false;
}
}  // namespace

const char* ParameterTypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

// Shared last step of the four typed adders. Names are unique across types, so a float and a bool
// cannot both be called "Run". Entries are only appended, which keeps the returned index valid for
// conditions and blend states that store it.
int AnimatorController::AddParameter(AnimatorParameter p) {
    if (p.name.empty() || FindParameter(p.name) >= 0) {
        Log::Error("AnimatorController '{}': parameter name '{}' is empty or already used", name_,
                   p.name);
        return -1;
    }
    parameters_.push_back(std::move(p));
    ++revision_;
    return static_cast<int>(parameters_.size()) - 1;
}

int AnimatorController::AddFloat(std::string name, float defaultValue) {
    AnimatorParameter p{std::move(name), AnimatorParameterType::Float};
    // NaN or infinity becomes 0, the rule Animator::SetFloat also follows.
    p.defaultFloat = std::isfinite(defaultValue) ? defaultValue : 0.f;
    return AddParameter(std::move(p));
}

int AnimatorController::AddInt(std::string name, int defaultValue) {
    AnimatorParameter p{std::move(name), AnimatorParameterType::Int};
    p.defaultInt = defaultValue;
    return AddParameter(std::move(p));
}

int AnimatorController::AddBool(std::string name, bool defaultValue) {
    AnimatorParameter p{std::move(name), AnimatorParameterType::Bool};
    p.defaultBool = defaultValue;
    return AddParameter(std::move(p));
}

int AnimatorController::AddTrigger(std::string name) {
    return AddParameter({std::move(name), AnimatorParameterType::Trigger});
}

// Gives a clip its slot in the shared list, adding it on first use. Clips are compared by pointer,
// so two separately created clips with equal content get two slots. A null clip gives -1, which
// marks an empty state.
int AnimatorController::ClipIndex(const AnimationClipPtr& clip) {
    if (!clip) return -1;
    auto it = std::find(clips_.begin(), clips_.end(), clip);
    if (it != clips_.end()) return static_cast<int>(it - clips_.begin());
    clips_.push_back(clip);
    return static_cast<int>(clips_.size()) - 1;
}

int AnimatorController::AddStateRecord(AnimatorState s) {
    if (s.name.empty() || FindState(s.name) >= 0) {
        Log::Error("AnimatorController '{}': state name '{}' is empty or already used", name_,
                   s.name);
        return -1;
    }
    // The negated comparison catches NaN as well as negative speeds, and the second test catches
    // infinity. So -0.5 becomes 1, while 0 is kept.
    if (!(s.speed >= 0) || !std::isfinite(s.speed)) {
        Log::Warning("AnimatorController '{}': state '{}' speed {} taken as 1", name_, s.name,
                     s.speed);
        s.speed = 1;
    }
    states_.push_back(std::move(s));
    // Grows in step with states_, because a state's index also selects its list of outgoing
    // transitions.
    stateTransitions_.emplace_back();
    // Only the first state added gets here with no default set; later ones leave the default
    // alone.
    if (defaultState_ < 0) defaultState_ = static_cast<int>(states_.size()) - 1;
    ++revision_;
    return static_cast<int>(states_.size()) - 1;
}

int AnimatorController::AddState(std::string name, AnimationClipPtr clip, float speed) {
    AnimatorState s;
    s.name = std::move(name);
    s.clip = ClipIndex(clip);
    s.speed = speed;
    return AddStateRecord(std::move(s));
}

// Takes float parameters only. On failure the caller still adds its state, with -1 in that
// parameter slot.
int AnimatorController::BlendParameter(std::string_view state, std::string_view parameter) const {
    const int p = FindParameter(parameter);
    if (p >= 0 && parameters_[p].type == AnimatorParameterType::Float) return p;
    Log::Error("AnimatorController '{}': blend '{}' needs a float parameter '{}'", name_, state,
               parameter);
    return -1;
}

int AnimatorController::AddBlend1D(std::string name, std::string_view parameter,
                                   std::vector<std::pair<float, AnimationClipPtr>> children,
                                   float speed) {
    AnimatorState s;
    s.name = std::move(name);
    s.blend = BlendType::Simple1D;
    s.speed = speed;
    // Reads s.name because the name argument has already been moved from.
    s.blendParameterX = BlendParameter(s.name, parameter);
    // Children are stored in ascending threshold order, so this must run before they are copied:
    // thresholds 6, 0, 2 are stored as 0, 2, 6. Clips with equal thresholds may end up in either
    // order.
    std::sort(children.begin(), children.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [threshold, clip] : children)
        if (clip) s.children.push_back({ClipIndex(clip), vec2(threshold, 0)});
    return AddStateRecord(std::move(s));
}

int AnimatorController::AddBlend2D(std::string name, std::string_view parameterX,
                                   std::string_view parameterY,
                                   std::vector<std::pair<vec2, AnimationClipPtr>> children,
                                   float speed) {
    AnimatorState s;
    s.name = std::move(name);
    s.blend = BlendType::Freeform2D;
    s.speed = speed;
    s.blendParameterX = BlendParameter(s.name, parameterX);
    s.blendParameterY = BlendParameter(s.name, parameterY);
    // Points have no natural order, so children stay in the order given; entries without a clip
    // are dropped.
    for (auto& [point, clip] : children)
        if (clip) s.children.push_back({ClipIndex(clip), point});
    return AddStateRecord(std::move(s));
}

// The state must already exist; an unknown name keeps the earlier default.
void AnimatorController::SetDefaultState(std::string_view name) {
    int s = FindState(name);
    if (s < 0) {
        Log::Error("AnimatorController '{}': no state '{}' to start in", name_, name);
        return;
    }
    defaultState_ = s;
    ++revision_;
}

// A negative `from` has two meanings, told apart by `fromName`: empty means any state, otherwise
// the name was not found. For example, "Idle" to a misspelt "Rnu" gives `to` = -1, and the record
// is stored as invalid.
TransitionBuilder AnimatorController::AddTransitionRecord(int from, int to,
                                                          std::string_view fromName,
                                                          std::string_view toName) {
    AnimatorTransition t;
    t.from = from;
    t.to = to;
    if (to < 0 || (from < 0 && !fromName.empty())) {
        Log::Error("AnimatorController '{}': transition '{}' -> '{}' names an unknown state", name_,
                   fromName.empty() ? "any" : fromName, toName);
        t.valid = false;
    }
    transitions_.push_back(std::move(t));
    int index = static_cast<int>(transitions_.size()) - 1;
    // Only transitions valid at this point are listed, in the order added. A bad condition added
    // later clears the flag but leaves the index listed, so readers must still check `valid`.
    if (transitions_.back().valid) {
        if (from < 0)
            anyTransitions_.push_back(index);
        else
            stateTransitions_[from].push_back(index);
    }
    ++revision_;
    return TransitionBuilder(*this, index);
}

TransitionBuilder AnimatorController::AddTransition(std::string_view from, std::string_view to) {
    // An empty source name is passed as "?", since an empty one would turn the call into an
    // any-state transition.
    return AddTransitionRecord(FindState(from), FindState(to), from.empty() ? "?" : from, to);
}

TransitionBuilder AnimatorController::AddAnyStateTransition(std::string_view to) {
    return AddTransitionRecord(-1, FindState(to), "", to);
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Out-of-range states, including -1, share one static empty list, so the returned reference always
// has something to refer to. Adding a state can move the lists, so don't hold the reference across
// building.
const std::vector<int>& AnimatorController::TransitionsFrom(int state) const {
    static const std::vector<int> none;
    if (state < 0 || state >= static_cast<int>(stateTransitions_.size())) return none;
    return stateTransitions_[state];
}

// ---- TransitionBuilder ----

TransitionBuilder& TransitionBuilder::Add(std::string_view parameter, AnimatorConditionMode mode,
                                          float threshold) {
    AnimatorController& c = *controller_;
    // Looked up by index on each call, because adding transitions may have moved the records since
    // the builder was made.
    AnimatorTransition& t = c.transitions_[index_];
    int p = c.FindParameter(parameter);
    if (p < 0) {
        Log::Error("AnimatorController '{}': a transition names the unknown parameter '{}'",
                   c.name_, parameter);
        // One bad condition disables the whole transition, and later good ones don't restore it.
        // Dropping just that condition would let the transition fire on fewer tests than content
        // asked for.
        t.valid = false;
    } else if (!ModeFits(mode, c.parameters_[p].type)) {
        Log::Error("AnimatorController '{}': condition on {} parameter '{}' does not fit its type",
                   c.name_, ParameterTypeName(c.parameters_[p].type), parameter);
        t.valid = false;
    } else {
        t.conditions.push_back({p, mode, threshold});
    }
    ++c.revision_;
    return *this;
}

TransitionBuilder& TransitionBuilder::If(std::string_view p) {
    return Add(p, AnimatorConditionMode::If, 0);
}
TransitionBuilder& TransitionBuilder::IfNot(std::string_view p) {
    return Add(p, AnimatorConditionMode::IfNot, 0);
}
TransitionBuilder& TransitionBuilder::Greater(std::string_view p, float threshold) {
    return Add(p, AnimatorConditionMode::Greater, threshold);
}
TransitionBuilder& TransitionBuilder::Less(std::string_view p, float threshold) {
    return Add(p, AnimatorConditionMode::Less, threshold);
}
TransitionBuilder& TransitionBuilder::Equals(std::string_view p, int value) {
    // Thresholds are stored as floats, which hold whole numbers exactly up to 16,777,216 in
    // magnitude.
    return Add(p, AnimatorConditionMode::Equals, static_cast<float>(value));
}
TransitionBuilder& TransitionBuilder::NotEqual(std::string_view p, int value) {
    return Add(p, AnimatorConditionMode::NotEqual, static_cast<float>(value));
}

TransitionBuilder& TransitionBuilder::ExitTime(float normalizedTime) {
    AnimatorTransition& t = controller_->transitions_[index_];
    t.hasExitTime = true;
    // Negative and non-finite times become 0, but the exit time stays switched on. Calling again
    // replaces the value, whereas conditions add up.
    t.exitTime = std::isfinite(normalizedTime) && normalizedTime > 0 ? normalizedTime : 0.f;
    ++controller_->revision_;
    return *this;
}

TransitionBuilder& TransitionBuilder::Duration(float seconds) {
    controller_->transitions_[index_].duration =
        std::isfinite(seconds) && seconds > 0 ? seconds : 0.f;
    ++controller_->revision_;
    return *this;
}

TransitionBuilder& TransitionBuilder::CanTransitionToSelf(bool allow) {
    controller_->transitions_[index_].canTransitionToSelf = allow;
    ++controller_->revision_;
    return *this;
}

}  // namespace platform
