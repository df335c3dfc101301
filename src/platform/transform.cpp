/*
 * Works out world placement on demand from local values along a parent chain, and places UI
 * rectangles by anchors on top of that. Setters store local values and call MarkDirty, which
 * stamps the transform and flags its subtree; world getters pass through UpdateWorld, which
 * recomputes from the parent only when flagged. Setters in world space convert through the parent
 * first, so the local values stay the one source of truth. RectTransform joins in through
 * OnLocalPositionChanged and OnParentChanged, which keep the anchored position and the local
 * position in step.
 */
#include "platform/transform.h"

#include "platform/assert.h"
#include "platform/scene.h"

#include <algorithm>

namespace platform {

namespace {
// One clock per thread: an engine and its scenes live on the thread that made them.
thread_local uint64_t gLocalClock = 0;
}  // namespace

Transform::~Transform() = default;

uint64_t Transform::LocalClock() {
    return gLocalClock;
}

void Transform::MarkDirty() {
    // The stamp is taken before the walk below, so it grows on each call even when MarkWorldDirty
    // returns early.
    localStamp_ = ++gLocalClock;
    MarkWorldDirty();
}

void Transform::MarkWorldDirty() {
    // With no reader in between, three moves in a row cost one walk: the first raises version_
    // from, say, 4 to 5 and flags the subtree, and the other two return here.
    if (fresh_) return;
    ++version_;
    dirty_ = true;
    fresh_ = true;
    for (Transform* c : children_) c->MarkWorldDirty();
}

// Reading the number does not compute the matrix: dirty_ stays set until a world getter runs. The
// loop may stop at the first transform that is not fresh, because a fresh one above it would imply
// that it is fresh too.
uint32_t Transform::version() const {
    // The number read must grow at the next change: this transform and the fresh ones above it
    // (a fresh parent would stop the next walk before it got here) are fresh no more.
    for (const Transform* t = this; t && t->fresh_; t = t->parent_) t->fresh_ = false;
    return version_;
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    mat4 local = TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        // The parent's getter brings the parent up to date first, up to the root. Ancestors thus
        // lose their fresh flag before this transform does, which keeps the rule that everything
        // below a fresh transform is fresh.
        world_ = parent_->localToWorldMatrix() * local;
        // Rotation is carried apart from the matrix because the matrix also holds scale.
        // Normalizing keeps rounding errors from piling up down a deep chain.
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
    fresh_ = false;
}

void Transform::SetLocalPosition(vec3 p) {
    localPosition_ = p;
    MarkDirty();
    // Must follow the store: RectTransform reads localPosition() in this hook to derive its
    // anchored position.
    OnLocalPositionChanged();
}

void Transform::SetLocalPositionSilently(vec3 p) {
    // A relayout that lands on the same point leaves the stamp and the version alone, so readers
    // that compare them see no change.
    if (p == localPosition_) return;
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(quat r) {
    localRotation_ = glm::normalize(r);
    MarkDirty();
}

bool Transform::ChangeLocalRotation(quat r) {
    // The stored rotation is normalized, so the argument has to be normalized before the exact
    // comparison: (2, 0, 0, 0) against a held identity counts as no change. A quaternion and its
    // negation compare as different, though they turn alike.
    const quat n = glm::normalize(r);
    if (n == localRotation_) return false;
    localRotation_ = n;
    MarkDirty();
    return true;
}

void Transform::SetLocalScale(vec3 s) {
    localScale_ = s;
    MarkDirty();
}

const mat4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return world_;
}

mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

vec3 Transform::position() const {
    UpdateWorld();
    return vec3(world_[3]);
}

void Transform::SetPosition(vec3 p) {
    // The inverse of the parent's matrix undoes its scale as well: under a parent at x = 10 with
    // scale 2, world x = 14 is stored as local x = 2.
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

quat Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

void Transform::SetRotation(quat r) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * r : r);
}

void Transform::SetPositionAndRotation(vec3 p, quat r) {
    // The same local values as SetPosition followed by SetRotation, with one walk of the subtree.
    if (parent_) {
        localPosition_ = parent_->InverseTransformPoint(p);
        localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * r);
    } else {
        localPosition_ = p;
        localRotation_ = glm::normalize(r);
    }
    MarkDirty();
    // The fields were written directly, so the hook that SetLocalPosition would have called is
    // called here, once both values are in place.
    OnLocalPositionChanged();
}

vec3 Transform::lossyScale() const {
    vec3 s = localScale_;
    // A product per axis that ignores rotations, so it is only approximate when a turned child
    // sits under a parent with unequal scales. It reads local values only and leaves the caches
    // untouched.
    for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::SetForward(vec3 dir) {
    // A vector this short gives no usable direction, so the rotation is kept; the other aiming
    // methods have the same guard.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(LookRotation(dir, vec3(0, 1, 0)));
}

void Transform::SetRight(vec3 dir) {
    if (glm::length(dir) < 1e-6f) return;
    // The turn starts from the fixed world x axis, so the result depends on dir alone and replaces
    // the rotation held before.
    SetRotation(FromToRotation(vec3(1, 0, 0), dir));
}

void Transform::SetUp(vec3 dir) {
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(FromToRotation(vec3(0, 1, 0), dir));
}

void Transform::Translate(vec3 delta, Space relativeTo) {
    // Self turns delta by the rotation but does not scale it: a delta of length 1 moves the object
    // one world unit whatever its scale.
    if (relativeTo == Space::Self)
        SetPosition(position() + rotation() * delta);
    else
        SetPosition(position() + delta);
}

void Transform::Rotate(vec3 eulerDegrees, Space relativeTo) {
    quat r = Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * rotation());
}

void Transform::LookAt(vec3 worldPoint, vec3 worldUp) {
    vec3 d = worldPoint - position();
    if (glm::length(d) < 1e-6f) return;
    SetRotation(LookRotation(d, worldUp));
}

void Transform::LookAt(const Transform& target, vec3 worldUp) {
    LookAt(target.position(), worldUp);
}

vec3 Transform::TransformPoint(vec3 p) const {
    return vec3(localToWorldMatrix() * vec4(p, 1));
}

vec3 Transform::InverseTransformPoint(vec3 p) const {
    return vec3(glm::inverse(localToWorldMatrix()) * vec4(p, 1));
}

vec3 Transform::TransformVector(vec3 v) const {
    // With w = 0 the translation drops out while scale still applies, unlike TransformDirection.
    return vec3(localToWorldMatrix() * vec4(v, 0));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // A cycle would make the walks up parent_, such as root() and IsChildOf, endless.
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
        Log::Error("SetParent: '{}' cannot become a child of its own descendant '{}'", name(),
                   newParent->name());
        return;
    }
    vec3 wp{0}, ws{1};
    quat wr{1, 0, 0, 0};
    // The world values must be read before the unlinking below, since the getters go through
    // parent_.
    if (worldPositionStays) {
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    Transform* oldParent = parent_;
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        vec3 ps = parent_ ? parent_->lossyScale() : vec3(1);
        // World scale 6 under a parent scale of 2 becomes local 3. On an axis where the parent's
        // scale is 0 no local value can restore the world scale, so the division is skipped and 6
        // is kept.
        localScale_ = vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z);
        localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * wr) : wr;
        localPosition_ = parent_ ? parent_->InverseTransformPoint(wp) : wp;
    }
    // Needed even when the local values are kept, because the same values under another parent
    // give another world placement.
    MarkDirty();
    OnParentChanged(oldParent, worldPositionStays);
    sceneObject().scene().RefreshActivation(sceneObject());
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("GetChild: index {} out of range on '{}' ({} children)", index, name(),
                   childCount());
        return nullptr;
    }
    return children_[index];
}

// The first child with a matching name wins and there is no backtracking: with two children "a",
// the path "a/b" searches only the first. An empty path gives null, and a trailing slash is
// ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->sceneObject().name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The clamp comes after the removal, so index counts the siblings without this one: among
    // four, index 9 becomes 3, the last place. SetAsLastSibling relies on this when it passes the
    // full count.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // The walk starts at this transform, so a transform counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

// ---- RectTransform ----

namespace {
const RectTransform* AsRect(const Transform* t) {
    return dynamic_cast<const RectTransform*>(t);
}

vec2 RectSizeOf(const Transform* t) {
    const RectTransform* r = AsRect(t);
    return r ? r->rectSize() : vec2(0);
}
}  // namespace

vec2 RectTransform::parentSize() const {
    return RectSizeOf(parent());
}

vec2 RectTransform::anchorReference() const {
    const RectTransform* p = AsRect(parent());
    if (!p) return vec2(0);
    // The result is measured from the parent's pivot, which is the parent's local origin. With
    // both anchors at (1, 1) in a 200 by 100 parent with a centred pivot it is (100, 50), the
    // upper-right corner.
    vec2 a = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return (a - p->pivot()) * p->rectSize();
}

vec2 RectTransform::rectSize() const {
    // Not cached: parentSize() calls back into the parent's rectSize(), up to the first parent
    // that is no RectTransform. A size delta of -20 with anchors 0 to 1 under a width of 200 gives
    // 180.
    return sizeDelta_ + (anchorMax_ - anchorMin_) * parentSize();
}

Rect RectTransform::rect() const {
    vec2 s = rectSize();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

void RectTransform::GetWorldCorners(vec3 (&corners)[4]) const {
    Rect r = rect();
    const mat4& m = localToWorldMatrix();
    corners[0] = vec3(m * vec4(r.x, r.y, 0, 1));
    corners[1] = vec3(m * vec4(r.x, r.y + r.height, 0, 1));
    corners[2] = vec3(m * vec4(r.x + r.width, r.y + r.height, 0, 1));
    corners[3] = vec3(m * vec4(r.x + r.width, r.y, 0, 1));
}

void RectTransform::ApplyAnchoredPosition() {
    vec3 lp = localPosition();
    // The silent setter keeps the hook from recomputing the anchored position, which is the input
    // here. Depth is passed through unchanged.
    SetLocalPositionSilently(vec3(anchorReference() + anchoredPosition_, lp.z));
}

void RectTransform::NotifyChildren() {
    for (Transform* c : children())
        if (auto* r = dynamic_cast<RectTransform*>(c)) r->OnParentRectChanged();
}

void RectTransform::OnParentRectChanged() {
    // Runs for fixed elements too: anchors are fractions of the parent's size, so the reference
    // point can move while the size does not.
    ApplyAnchoredPosition();
    // Only a stretched element changes size with its parent; a fixed one keeps its children.
    if (anchorMin_ != anchorMax_) NotifyChildren();
}

void RectTransform::OnLocalPositionChanged() {
    anchoredPosition_ = vec2(localPosition()) - anchorReference();
}

void RectTransform::OnParentChanged(Transform* oldParent, bool worldPositionStays) {
    if (worldPositionStays) {
        // The world placement was kept by Transform; keep the visible size too.
        vec2 span = anchorMax_ - anchorMin_;
        // Under an old parent 200 wide, anchors 0 to 1 and size delta 0 give a width of 200; under
        // a new one 300 wide the delta becomes -100 and the width stays 200.
        vec2 oldSize = sizeDelta_ + span * RectSizeOf(oldParent);
        sizeDelta_ = oldSize - span * parentSize();
        OnLocalPositionChanged();
    } else {
        // Here the anchored position is kept and the local position follows the new parent's
        // rectangle.
        ApplyAnchoredPosition();
    }
    NotifyChildren();
}

void RectTransform::SetAnchorMin(vec2 a) {
    SetAnchors(a, anchorMax_);
}
void RectTransform::SetAnchorMax(vec2 a) {
    SetAnchors(anchorMin_, a);
}

void RectTransform::SetAnchors(vec2 min, vec2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    anchorMin_ = min;
    anchorMax_ = max;
    ApplyAnchoredPosition();
    NotifyChildren();
}

void RectTransform::SetPivot(vec2 p) {
    if (p == pivot_) return;
    pivot_ = p;
    ApplyAnchoredPosition();
    // Children measure their reference point from this pivot, so they must be placed again
    // although the size is unchanged.
    NotifyChildren();
}

void RectTransform::SetSizeDelta(vec2 s) {
    if (s == sizeDelta_) return;
    sizeDelta_ = s;
    // This element's own position does not depend on its size, so only the children need a
    // relayout.
    NotifyChildren();
}

void RectTransform::SetAnchoredPosition(vec2 p) {
    anchoredPosition_ = p;
    ApplyAnchoredPosition();
}

void RectTransform::SetOffsetMin(vec2 v) {
    vec2 offset = v - offsetMin();
    vec2 size = sizeDelta_ - offset;
    // Shifting the pivot by its share keeps the opposite corner still. With size 100, pivot 0.5
    // and position 0, moving the left offset from -50 to -30 gives size 80 and position 10, so the
    // right offset stays 50.
    vec2 pos = anchoredPosition_ + offset * (vec2(1) - pivot_);
    SetSizeDelta(size);
    SetAnchoredPosition(pos);
}

void RectTransform::SetOffsetMax(vec2 v) {
    vec2 offset = v - offsetMax();
    vec2 size = sizeDelta_ + offset;
    vec2 pos = anchoredPosition_ + offset * pivot_;
    SetSizeDelta(size);
    SetAnchoredPosition(pos);
}

void RectTransform::StretchToParent(float left, float right, float top, float bottom) {
    // The anchors go first because offsets are measured from them. The right and top margins are
    // negated since an inset there points against the axes: margins of 10 left and right make the
    // width delta -20.
    SetAnchors(vec2(0), vec2(1));
    SetOffsetMin(vec2(left, bottom));
    SetOffsetMax(vec2(-right, -top));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    vec2 s = sizeDelta_;
    // For a width of 120 with an anchor span of 0.5 under a parent 200 wide, the anchors supply
    // 100 and the delta becomes 20.
    s[i] = size - (anchorMax_[i] - anchorMin_[i]) * parentSize()[i];
    SetSizeDelta(s);
}

}  // namespace platform
