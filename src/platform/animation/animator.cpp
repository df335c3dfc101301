/*
 * Plays a controller's state machine on one object and writes the blended pose to its transforms.
 * Advance is the frame step: it moves the playing state, and the one fading out, along in
 * normalized time, gathers the clip events passed, may take a transition, then samples the pose.
 * The controller is shared and only read; parameter values, playback times and bindings live here.
 * They hold indexes into the controller, so a change of its revision resets them before they are
 * used again. Binding flattens the tracks of all clips into shared channels, which sum weighted
 * samples and fill any shortfall with the rest pose.
 */
#include "platform/animation/animator.h"

#include "platform/animation/animation_system.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/transform.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// A frame that passes more loops of a clip than this fires the events of the last ones only.
constexpr int64_t kMaxPassesPerFrame = 32;

// A static string lets currentStateName return a reference even when there is no state.
const std::string& EmptyName() {
    static const std::string empty;
    return empty;
}
}  // namespace

Animator::Animator(AnimatorControllerPtr controller) {
    SetController(std::move(controller));
}

Animator::~Animator() {
    if (system_) system_->Unregister(*this);
}

// Without a current engine the animator stays unregistered, and no system advances it.
void Animator::OnAttached() {
    if (Engine* e = Engine::currentOrNull()) e->animation().Register(*this);
}

void Animator::OnDetached() {
    if (system_) system_->Unregister(*this);
}

// ---- controller and state ----

void Animator::SetController(AnimatorControllerPtr controller) {
    controller_ = std::move(controller);
    ResetState();
}

// Puts playback and parameters back to the controller's defaults. Binding is left to the next
// Advance or Prepare, so this works before the animator has an object.
void Animator::ResetState() {
    // Event delivery compares this number before each event and stops when it has changed, so a
    // handler that resets or replays the animator cuts off the remaining events.
    ++playGeneration_;
    bound_ = false;
    fading_ = false;
    fadeElapsed_ = fadeDuration_ = 0;
    current_.state = previous_.state = -1;
    params_.clear();
    if (!controller_) return;
    const AnimatorController& c = *controller_;
    stateRevision_ = c.revision();
    params_.resize(c.parameters().size());
    for (size_t i = 0; i < params_.size(); ++i) {
        const AnimatorParameter& p = c.parameters()[i];
        params_[i] = {p.defaultFloat, p.defaultInt, p.defaultBool};
        // A trigger starts unset whatever default the controller stores for it.
        if (p.type == AnimatorParameterType::Trigger) params_[i].b = false;
    }
    current_.state = c.defaultState();
    current_.time = current_.prev = 0;
    // Lets the first step include its starting point, so an event at time 0 fires.
    current_.inclusive = true;
}

// A controller edited after the last reset may have renumbered its states and parameters, so the
// play position and the parameter values are both dropped.
void Animator::EnsureState() {
    if (controller_ && stateRevision_ != controller_->revision()) ResetState();
}

// The next binding looks up the paths again and takes whatever the transforms hold at that time as
// the new rest pose.
void Animator::Rebind() {
    bound_ = false;
}

void Animator::Prepare() {
    EnsureState();
    if (!bound_) BindTransforms();
}

// Gives each track of each clip a slot in trackChannel_ holding the index of its channel. Tracks
// that drive the same property of the same transform share one channel, which is what lets
// different clips blend there.
void Animator::BindTransforms() {
    bound_ = true;
    channels_.clear();
    trackChannel_.clear();
    clipTrackOffset_.clear();
    if (!controller_) return;
    const AnimatorController& c = *controller_;
    Transform& root = transform();
    for (const AnimationClipPtr& clip : c.clips()) {
        // With clips of 2 and 3 tracks the offsets are 0 and 2, so track 1 of the second clip is
        // found at slot 3.
        clipTrackOffset_.push_back(static_cast<uint32_t>(trackChannel_.size()));
        for (const ClipTrack& track : clip->tracks()) {
            Transform* t = ResolveClipPath(root, track.path);
            if (!t) {
                Log::Warning("Animator on '{}': clip '{}' animates '{}', which is not below it",
                             name(), clip->name(), track.path);
                // The slot is filled even for a path that does not resolve; skipping it would
                // shift the slots of the tracks that follow.
                trackChannel_.push_back(-1);
                continue;
            }
            int32_t found = -1;
            for (size_t k = 0; k < channels_.size(); ++k)
                if (channels_[k].target.get() == t && channels_[k].property == track.property) {
                    found = static_cast<int32_t>(k);
                    break;
                }
            if (found < 0) {
                // The transform's present values become the rest pose, so binding has to happen
                // before this animator has moved it.
                Channel ch{Ref<Transform>(t),
                           track.property,
                           vec3(0),
                           t->localRotation(),
                           vec4(0),
                           0,
                           false};
                if (track.property == ClipProperty::LocalPosition) ch.rest = t->localPosition();
                if (track.property == ClipProperty::LocalScale) ch.rest = t->localScale();
                channels_.push_back(ch);
                found = static_cast<int32_t>(channels_.size()) - 1;
            }
            trackChannel_.push_back(found);
        }
    }
    // Both buffers get room for the largest blend state up front, so changing state or swapping
    // the two playbacks needs no resizing.
    size_t maxChildren = 1;
    for (const AnimatorState& s : c.states())
        maxChildren = std::max(maxChildren, s.children.size());
    current_.weights.assign(maxChildren, 0.f);
    previous_.weights.assign(maxChildren, 0.f);
}

// ---- parameters ----

bool Animator::FirstWarning(std::string_view kind, std::string_view key) const {
    // Compares the parts in place, so a repeated warning builds no string. Entries look like
    // "param:Speed" and outlive ResetState, so a name reported under one controller stays quiet
    // under the next.
    for (const std::string& w : warned_)
        if (w.size() == kind.size() + 1 + key.size() && w.compare(0, kind.size(), kind) == 0 &&
            w.compare(kind.size() + 1, key.size(), key) == 0)
            return false;
    std::string entry;
    entry.reserve(kind.size() + 1 + key.size());
    entry.append(kind).append(1, ':').append(key);
    warned_.push_back(std::move(entry));
    return true;
}

// Turns a name into an index into params_, or -1 after a warning given once per problem and name.
// Callers treat -1 as "do nothing" or as a zero result.
int Animator::Param(std::string_view name, AnimatorParameterType type, const char* op) const {
    if (!controller_) {
        if (FirstWarning("controller", ""))
            Log::Warning("Animator on '{}': {}(\"{}\") without a controller", this->name(), op,
                         name);
        return -1;
    }
    int p = controller_->FindParameter(name);
    if (p < 0) {
        if (FirstWarning("param", name))
            Log::Warning("Animator on '{}': {}(\"{}\"): controller '{}' has no such parameter",
                         this->name(), op, name, controller_->name());
        return -1;
    }
    AnimatorParameterType actual = controller_->parameters()[p].type;
    // GetBool may also read a trigger, but SetBool on one is refused.
    bool fits = actual == type ||
                (type == AnimatorParameterType::Bool && actual == AnimatorParameterType::Trigger &&
                 std::string_view(op) == "GetBool");
    if (!fits) {
        if (FirstWarning("type", name))
            Log::Warning("Animator on '{}': {}(\"{}\"): the parameter is a {}", this->name(), op,
                         name, ParameterTypeName(actual));
        return -1;
    }
    if (p >= static_cast<int>(params_.size())) return -1;  // controller changed; not reset yet
    return p;
}

// The setters call EnsureState first; otherwise a value set after a controller change would be
// wiped by the reset in the next Advance.
void Animator::SetBool(std::string_view name, bool value) {
    EnsureState();
    int p = Param(name, AnimatorParameterType::Bool, "SetBool");
    if (p >= 0) params_[p].b = value;
}

void Animator::SetFloat(std::string_view name, float value) {
    EnsureState();
    int p = Param(name, AnimatorParameterType::Float, "SetFloat");
    // A NaN would make each comparison in a condition false and spread through the blend weights
    // into the pose.
    if (p >= 0) params_[p].f = std::isfinite(value) ? value : 0.f;
}

void Animator::SetInteger(std::string_view name, int value) {
    EnsureState();
    int p = Param(name, AnimatorParameterType::Int, "SetInteger");
    if (p >= 0) params_[p].i = value;
}

// The trigger stays set until a transition that tests it is taken, ResetTrigger clears it or the
// state is reset. Setting it twice before then counts once.
void Animator::SetTrigger(std::string_view name) {
    EnsureState();
    int p = Param(name, AnimatorParameterType::Trigger, "SetTrigger");
    if (p >= 0) params_[p].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    EnsureState();
    int p = Param(name, AnimatorParameterType::Trigger, "ResetTrigger");
    if (p >= 0) params_[p].b = false;
}

// The getters are const and cannot reset stale state, so they rely on the range check in Param
// when the controller has changed.
bool Animator::GetBool(std::string_view name) const {
    int p = Param(name, AnimatorParameterType::Bool, "GetBool");
    return p >= 0 && params_[p].b;
}

float Animator::GetFloat(std::string_view name) const {
    int p = Param(name, AnimatorParameterType::Float, "GetFloat");
    return p >= 0 ? params_[p].f : 0.f;
}

int Animator::GetInteger(std::string_view name) const {
    int p = Param(name, AnimatorParameterType::Int, "GetInteger");
    return p >= 0 ? params_[p].i : 0;
}

bool Animator::HasParameter(std::string_view name) const {
    return controller_ && controller_->FindParameter(name) >= 0;
}

// During a fade this names the state being entered, since Take moves the one being left to
// previous_.
const std::string& Animator::currentStateName() const {
    if (!controller_ || current_.state < 0 ||
        current_.state >= static_cast<int>(controller_->states().size()))
        return EmptyName();
    return controller_->states()[current_.state].name;
}

// Jumps straight to a state, dropping any fade in progress. Playing the current state again
// restarts it.
void Animator::Play(std::string_view stateName, float normalizedTime) {
    EnsureState();
    int s = controller_ ? controller_->FindState(stateName) : -1;
    if (s < 0) {
        if (FirstWarning("state", stateName))
            Log::Warning("Animator on '{}': Play(\"{}\"): no such state", name(), stateName);
        return;
    }
    ++playGeneration_;
    fading_ = false;
    current_.state = s;
    // Time counts passes of the state, so 2.25 is a quarter into the third loop. Negative and
    // non-finite times start at 0.
    current_.time = current_.prev =
        std::isfinite(normalizedTime) && normalizedTime > 0 ? normalizedTime : 0.0;
    current_.inclusive = true;
}

// ---- playback ----

void Animator::ComputeWeights(Playback& pb) const {
    // Fills pb.weights for the state's children and picks the dominant clip, the one whose events
    // fire. A state without a blend keeps its weights at 0 and uses its own clip.
    const AnimatorState& s = controller_->states()[pb.state];
    std::fill(pb.weights.begin(), pb.weights.end(), 0.f);
    pb.dominant = s.clip;
    const size_t n = std::min(s.children.size(), pb.weights.size());
    if (s.blend == BlendType::None || n == 0) return;
    auto value = [&](int param) { return param >= 0 ? params_[param].f : 0.f; };
    float* w = pb.weights.data();
    if (s.blend == BlendType::Simple1D) {
        const float v = value(s.blendParameterX);
        // The search relies on children sorted by rising x; values outside their range use the end
        // child alone.
        if (v <= s.children[0].position.x) {
            w[0] = 1;
        } else if (v >= s.children[n - 1].position.x) {
            w[n - 1] = 1;
        } else {
            for (size_t i = 0; i + 1 < n; ++i) {
                float a = s.children[i].position.x, b = s.children[i + 1].position.x;
                // The test implies a < b, so two children at the same x never cause a division by
                // zero. With children at 0, 2 and 6, a value of 3 gives t = 0.25 and weights 0,
                // 0.75 and 0.25.
                if (v >= a && v < b) {
                    float t = (v - a) / (b - a);
                    w[i] = 1 - t;
                    w[i + 1] = t;
                    break;
                }
            }
        }
    } else {
        // gradient bands: each child's weight falls to 0 toward every other child
        const vec2 p(value(s.blendParameterX), value(s.blendParameterY));
        // For children at (0, 0), (1, 0) and (0, 1) and the point (0.5, 0.25), h comes to 0.5, 0.5
        // and 0.25. The sum is 1.25, so the weights become 0.4, 0.4 and 0.2.
        float sum = 0;
        for (size_t i = 0; i < n; ++i) {
            const vec2 pi = s.children[i].position;
            float h = 1;
            for (size_t j = 0; j < n && h > 0; ++j) {
                if (j == i) continue;
                const vec2 pij = s.children[j].position - pi;
                const float len2 = glm::dot(pij, pij);
                // Children at the same position have no direction between them, so they do not
                // limit each other.
                if (len2 <= 0) continue;
                h = std::min(h, Clamp01(1 - glm::dot(p - pi, pij) / len2));
            }
            w[i] = h;
            sum += h;
        }
        if (sum > 0) {
            for (size_t i = 0; i < n; ++i) w[i] /= sum;
        } else {
            // Every child can fall to 0 for some points; the nearest then takes full weight, so
            // the state still has a pose.
            size_t nearest = 0;
            float best = INFINITY;
            for (size_t i = 0; i < n; ++i) {
                vec2 d = p - s.children[i].position;
                if (glm::dot(d, d) < best) best = glm::dot(d, d), nearest = i;
            }
            w[nearest] = 1;
        }
    }
    // The strict comparison gives a tie to the earlier child.
    size_t heaviest = 0;
    for (size_t i = 1; i < n; ++i)
        if (w[i] > w[heaviest]) heaviest = i;
    pb.dominant = s.children[heaviest].clip;
}

// Seconds in one pass of the state. A blend mixes its children's lengths: 0.75 of a 1 s clip and
// 0.25 of a 2 s clip make 1.25 s. ComputeWeights must have run for this playback first.
double Animator::StateLength(const Playback& pb) const {
    const AnimatorState& s = controller_->states()[pb.state];
    const auto& clips = controller_->clips();
    if (s.blend == BlendType::None) return s.clip >= 0 ? clips[s.clip]->length() : 0.0;
    double length = 0;
    for (size_t i = 0; i < s.children.size() && i < pb.weights.size(); ++i)
        length += pb.weights[i] * clips[s.children[i].clip]->length();
    return length;
}

// The first child decides for a whole blend state, so its children should agree on looping. A clip
// of zero length counts as not looping.
bool Animator::StateLoops(int state) const {
    const AnimatorState& s = controller_->states()[state];
    const auto& clips = controller_->clips();
    int clip = s.blend == BlendType::None ? s.clip : (s.children.empty() ? -1 : s.children[0].clip);
    return clip >= 0 && clips[clip]->loop() && clips[clip]->length() > 0;
}

// Advances by a fraction of the state's length: 0.1 s at speed 2 in a 0.5 s state adds 0.4. Time
// is not wrapped when looping, because event and exit checks need to count passes.
void Animator::StepPlayback(Playback& pb, float dt) const {
    // The flag is handed to this frame's window and cleared, so just the first window after a
    // start includes its own beginning.
    pb.windowInclusive = pb.inclusive;
    pb.inclusive = false;
    pb.prev = pb.time;
    const double length = StateLength(pb);
    const float stateSpeed = controller_->states()[pb.state].speed;
    // Taking the maximum keeps a time that already lies beyond 1 from moving backwards.
    if (length <= 0)
        pb.time = std::max(pb.time, 1.0);  // nothing to play: done at once
    else
        pb.time += static_cast<double>(dt) * stateSpeed / length;
}

// Adds the dominant clip's events between prev and time. The window leaves out its start and
// includes its end, so an event on a frame boundary fires once. The pointers refer into the
// controller's clips, so the receiver must keep the controller alive while using them.
void Animator::CollectEvents(Playback& pb, std::vector<const AnimationEvent*>& out) const {
    const bool inclusive = pb.windowInclusive;
    if (pb.dominant < 0) return;
    const AnimationClip& clip = *controller_->clips()[pb.dominant];
    if (clip.events().empty()) return;
    const double length = clip.length();
    const double from = pb.prev * length;
    const double to = pb.time * length;
    auto inWindow = [&](double at) { return (at > from || (inclusive && at >= from)) && at <= to; };
    if (!StateLoops(pb.state)) {
        // Both ends stop at the clip's length. In a 1 s clip, a step from 0.9 to 1.2 fires an
        // event at 1.0; on the next frame both ends are 1 and nothing fires again.
        const double a = std::min(from, length), b = std::min(to, length);
        for (const AnimationEvent& e : clip.events())
            if ((e.time > a || (inclusive && e.time >= a)) && e.time <= b) out.push_back(&e);
        return;
    }
    // Passes are numbered from 0. A step from 1.95 to 2.15 in a 1 s clip reaches pass 2, where an
    // event at 0.1 falls at 2.1 and fires.
    int64_t first = static_cast<int64_t>(std::floor(from / length));
    const int64_t last = static_cast<int64_t>(std::floor(to / length));
    if (last - first >= kMaxPassesPerFrame) first = last - kMaxPassesPerFrame + 1;
    // one pass early as well: `from / length` may round up across a pass boundary
    for (int64_t k = std::max<int64_t>(first - 1, 0); k <= last; ++k) {
        const double base = static_cast<double>(k) * length;
        for (const AnimationEvent& e : clip.events())
            if (inWindow(base + e.time)) out.push_back(&e);
    }
}

// All conditions must hold, and an empty list holds at once. Triggers are just read here: clearing
// them during the test would lose one whenever a later condition failed. The parameter indexes are
// used unchecked, so callers test t.valid first.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const ParamValue& v = params_[c.parameter];
        const bool isInt =
            controller_->parameters()[c.parameter].type == AnimatorParameterType::Int;
        const float number = isInt ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // Equality works on the integer value, with the threshold cut to a whole number.
                ok = v.i == static_cast<int>(c.threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v.i != static_cast<int>(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::ExitReached(const AnimatorTransition& t) const {
    if (!t.hasExitTime) return true;
    const double e = t.exitTime;
    const double cur = current_.time;
    // Here the total time is compared, so the answer stays true once the point is passed. An exit
    // time of 2.5 on a loop means two and a half passes.
    if (!StateLoops(current_.state) || e >= 1) return cur >= e;
    // a looping state passes the exit point once per loop: some k + e inside this frame's window
    const double prev = current_.prev;
    // With e = 0.75, a step from 1.6 to 1.8 gives k = 1 and 1.75 is reached. The next step, from
    // 1.8 to 1.9, gives k = 2 and 2.75 is not.
    double k = current_.windowInclusive ? std::ceil(prev - e) : std::floor(prev - e) + 1;
    if (k < 0) k = 0;
    return k + e <= cur;
}

// Takes at most one transition per call. Those from any state come before the current state's own,
// and within each list the first that fits wins.
void Animator::TryTransition(std::vector<const AnimationEvent*>& out) {
    const AnimatorController& c = *controller_;
    for (int index : c.anyStateTransitions()) {
        const AnimatorTransition& t = c.transitions()[index];
        if (!t.valid || (t.to == current_.state && !t.canTransitionToSelf)) continue;
        if (ConditionsHold(t) && ExitReached(t)) return Take(t, out);
    }
    for (int index : c.TransitionsFrom(current_.state)) {
        const AnimatorTransition& t = c.transitions()[index];
        if (t.valid && ConditionsHold(t) && ExitReached(t)) return Take(t, out);
    }
}

void Animator::Take(const AnimatorTransition& t, std::vector<const AnimationEvent*>& out) {
    // Uses up the triggers this transition tested; others stay set for later transitions.
    for (const AnimatorCondition& cond : t.conditions)
        if (controller_->parameters()[cond.parameter].type == AnimatorParameterType::Trigger)
            params_[cond.parameter].b = false;
    if (t.duration > 0) {
        std::swap(current_, previous_);  // swaps the weight buffers too: no allocation
        fading_ = true;
        fadeElapsed_ = 0;
        fadeDuration_ = t.duration;
    } else {
        fading_ = false;
    }
    current_.state = t.to;
    current_.time = current_.prev = 0;
    current_.windowInclusive = true;  // events at the very start fire now...
    current_.inclusive = false;       // ...so the next frame's window excludes it
    // The weights still belong to the previous use of this buffer. They must be redone before
    // collecting events, which need the dominant clip, and before the pose is sampled later in the
    // same frame.
    ComputeWeights(current_);
    CollectEvents(current_, out);
}

// Adds one clip's weighted samples to its channels. The shared normalized time is scaled by this
// clip's own length, so blended clips of different lengths stay in step.
void Animator::AccumulateClip(int clipIndex, double normalizedTime, bool loop, float weight) {
    const AnimationClip& clip = *controller_->clips()[clipIndex];
    const double length = clip.length();
    double local = normalizedTime;
    // A loop keeps the fraction, so 2.3 becomes 0.3; otherwise the clip holds its end pose.
    if (loop)
        local -= std::floor(local);
    else
        local = std::min(local, 1.0);
    const float time = static_cast<float>(local * length);
    const auto& tracks = clip.tracks();
    const uint32_t offset = clipTrackOffset_[clipIndex];
    for (size_t j = 0; j < tracks.size(); ++j) {
        const int32_t chIndex = trackChannel_[offset + j];
        if (chIndex < 0) continue;
        Channel& ch = channels_[chIndex];
        const vec3 v = tracks[j].Sample(time);
        if (ch.property == ClipProperty::LocalRotation) {
            quat q = Euler(v);
            vec4 qv(q.x, q.y, q.z, q.w);
            // A quaternion and its negative are the same rotation, but summed with opposite signs
            // they would cancel out.
            if (ch.weight > 0 && glm::dot(qv, ch.sum) < 0) qv = -qv;  // same hemisphere
            ch.sum += qv * weight;
        } else {
            ch.sum += vec4(v, 0) * weight;
        }
        ch.weight += weight;
    }
}

void Animator::Accumulate(const Playback& pb, float weight) {
    if (weight <= 0) return;
    const AnimatorState& s = controller_->states()[pb.state];
    const bool loop = StateLoops(pb.state);
    if (s.blend == BlendType::None) {
        if (s.clip >= 0) AccumulateClip(s.clip, pb.time, loop, weight);
        return;
    }
    for (size_t i = 0; i < s.children.size() && i < pb.weights.size(); ++i)
        if (pb.weights[i] > 0)
            AccumulateClip(s.children[i].clip, pb.time, loop, weight * pb.weights[i]);
}

void Animator::SamplePose() {
    if (channels_.empty()) return;
    for (Channel& ch : channels_) {
        ch.sum = vec4(0);
        ch.weight = 0;
    }
    // A fade 0.1 s into 0.4 s gives the new state 0.25 and the old one 0.75. The division is sound
    // because Take starts a fade for positive durations only.
    const float blend = fading_ ? Clamp01(fadeElapsed_ / fadeDuration_) : 1.f;
    if (fading_) Accumulate(previous_, 1 - blend);
    Accumulate(current_, blend);
    for (Channel& ch : channels_) {
        Transform* t = ch.target.get();
        if (!t) continue;
        // A channel no playing clip drives goes back to rest once and is then left alone, so
        // tweens and game code may move it while the animator idles.
        float missing;
        if (ch.weight <= 1e-6f) {
            if (!ch.driven) continue;
            ch.driven = false;
            ch.sum = vec4(0);
            ch.weight = 0;
            missing = 1;
        } else {
            ch.driven = true;
            // The rest pose makes up for weight no clip supplied. With rest x = 2 and a clip at x
            // = 10 weighted 0.25, the result is 2.5 + 1.5 = 4.
            missing = std::max(0.f, 1 - ch.weight);
        }
        if (ch.property == ClipProperty::LocalRotation) {
            vec4 r(ch.restRotation.x, ch.restRotation.y, ch.restRotation.z, ch.restRotation.w);
            if (glm::dot(r, ch.sum) < 0) r = -r;
            vec4 q = ch.sum + r * missing;
            float len = glm::length(q);
            // Opposing rotations can sum to almost nothing, and dividing by that length would blow
            // the values up.
            if (len > 1e-6f) q /= len;
            // A pose that holds still (a resting clip, a held key) writes nothing, so the
            // subtree below keeps its world placement and its readers have nothing to redo.
            t->ChangeLocalRotation(quat(q.w, q.x, q.y, q.z));
        } else {
            vec3 v = vec3(ch.sum) + ch.rest * missing;
            if (ch.weight > 1) v /= ch.weight;  // weights sum to 1 up to rounding
            if (ch.property == ClipProperty::LocalPosition) {
                if (v != t->localPosition()) t->SetLocalPosition(v);
            } else if (v != t->localScale()) {
                t->SetLocalScale(v);
            }
        }
    }
}

// Runs one frame in a fixed order: weights, time, events, transition, pose. Events are only
// collected here; the caller sends them after the pose is written.
void Animator::Advance(float dt, std::vector<const AnimationEvent*>& events) {
    if (!controller_) return;
    EnsureState();
    if (!bound_) BindTransforms();
    if (current_.state < 0) return;
    // A NaN or negative step counts as 0, so time does not run back or turn into NaN.
    if (!(dt >= 0)) dt = 0;

    // Weights come before the step because the length of a blend state depends on them.
    ComputeWeights(current_);
    StepPlayback(current_, dt);
    if (fading_) {
        ComputeWeights(previous_);
        StepPlayback(previous_, dt);
        fadeElapsed_ += dt;
        // The state being left reports its events first, and does so before the fade is closed
        // below, so those of its last frame still count.
        CollectEvents(previous_, events);
    }
    CollectEvents(current_, events);
    if (fading_ && fadeElapsed_ >= fadeDuration_) fading_ = false;
    // No transition starts during a fade, so a trigger set meanwhile waits for its end. In the
    // frame the fade ends, the next transition may already be taken.
    if (!fading_) TryTransition(events);
    // Sampling last means a transition taken this frame already shows in the pose.
    SamplePose();
}

}  // namespace platform
