/*
 * Lays out the UI, routes the pointer to widgets and flattens the canvases into a draw list.
 * Canvases and layout groups register here and are held through Refs, which may have gone empty by
 * the time they are read. ProcessPointer updates the layout, then turns button changes into Press,
 * UpdateDrag and Release, which share the state of the current press in press_. BuildDrawList
 * updates the layout again and records the visible graphics. Hit testing and drawing of
 * screen-space canvases use the same sorted canvases and the same tree walk, so the graphic drawn
 * on top is also the one hit first.
 */
#include "platform/ui/ui_system.h"

#include "platform/input.h"
#include "platform/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_label.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

vec2 ScreenSize() {
    return vec2(Screen::width(), Screen::height());
}

// Canvas space to pixels for a screen-space root canvas.
mat4 CanvasToPixels(const Canvas& c) {
    // The canvas's local origin lands on the screen centre, and its own world placement is
    // cancelled by the inverse matrix. On a 1920x1080 screen with scale 0.5, local (100, 0)
    // becomes pixel (1010, 540).
    vec2 half = ScreenSize() * 0.5f;
    float s = c.scaleFactor();
    mat4 m(1);
    m[0][0] = s;
    m[1][1] = s;
    m[3] = vec4(half, 0, 1);
    return m * c.transform().worldToLocalMatrix();
}

Rect BoundsOf(const vec2 (&p)[4]) {
    // Once rotated, any of the four corners can be the lowest or leftmost, so all of them are
    // compared.
    vec2 lo = glm::min(glm::min(p[0], p[1]), glm::min(p[2], p[3]));
    vec2 hi = glm::max(glm::max(p[0], p[1]), glm::max(p[2], p[3]));
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect Intersect(const Rect& a, const Rect& b) {
    vec2 lo = glm::max(a.min(), b.min());
    vec2 hi = glm::min(a.max(), b.max());
    // Disjoint rectangles would give a negative size; clamping makes the result empty instead. For
    // x ranges 0..10 and 20..30 the width is -10, clamped to 0.
    vec2 size = glm::max(hi - lo, vec2(0));
    return {lo.x, lo.y, size.x, size.y};
}

void PixelCorners(const RectTransform& rt, const mat4& toPixels, vec2 (&out)[4]) {
    Rect r = rt.rect();
    mat4 m = toPixels * rt.localToWorldMatrix();
    // The order is lower-left, upper-left, upper-right, lower-right. BuildDrawList takes the width
    // axis from corners 0 and 3 and the height axis from 0 and 1, so it must not change.
    out[0] = vec2(m * vec4(r.x, r.y, 0, 1));
    out[1] = vec2(m * vec4(r.x, r.y + r.height, 0, 1));
    out[2] = vec2(m * vec4(r.x + r.width, r.y + r.height, 0, 1));
    out[3] = vec2(m * vec4(r.x + r.width, r.y, 0, 1));
}

// Positive when `b` points counter-clockwise of `a`, negative when clockwise, zero when they are
// parallel.
float Cross(vec2 a, vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Inside (or on the edge of) the convex quad, whichever way its corners wind.
bool InQuad(const vec2 (&q)[4], vec2 p) {
    bool pos = false, neg = false;
    for (int i = 0; i < 4; ++i) {
        // The sign tells on which side of the edge the point lies. Inside, the signs agree;
        // outside, two edges disagree. For a square from (0,0) to (10,10), the point (15,5) gives
        // -150 on the left edge and +50 on the right one. A point on an edge gives 0 there, which
        // sets neither flag.
        float c = Cross(q[(i + 1) % 4] - q[i], p - q[i]);
        if (c > 0) pos = true;
        if (c < 0) neg = true;
    }
    return !(pos && neg);
}

// One frame of a canvas walk: the object, its pixel corners and the clip in force.
struct Visit {
    SceneObject* object;
    RectTransform* rect;
    // `corners` and `clip` point at locals of the walk, so a callback must copy whatever it keeps.
    const vec2 (*corners)[4];
    bool clipped;
    const Rect* clip;
};

// Walks a screen-space canvas tree in draw order (parents before children, siblings in
// order), calling `fn(visit, graphic)` for each enabled graphic of each active object.
template <class Fn>
void WalkScreen(Transform& t, const mat4& toPixels, bool clipped, Rect clip, Fn& fn) {
    SceneObject& o = t.sceneObject();
    // Checking the object's own flag is enough, since the walk has already passed its parents and
    // SortCanvases admits only canvases that are active.
    if (!o.activeSelf()) return;
    auto* rt = dynamic_cast<RectTransform*>(&t);
    // An object with a plain Transform draws nothing itself, but its children are still walked.
    if (rt) {
        vec2 corners[4];
        bool haveCorners = false;
        const ScrollView* scroll = nullptr;
        for (const auto& c : o.components()) {
            Component* comp = c.get();
            // A component waiting for destruction already counts as gone, for hits as well as for
            // drawing.
            if (comp->destroyQueued()) continue;
            if (auto* g = dynamic_cast<Graphic*>(comp)) {
                if (!g->enabled()) continue;
                // Corners are worked out only for objects that have an enabled graphic, and once
                // for all graphics on the object.
                if (!haveCorners) {
                    PixelCorners(*rt, toPixels, corners);
                    haveCorners = true;
                }
                fn(Visit{&o, rt, &corners, clipped, &clip}, *g);
            } else if (auto* sv = dynamic_cast<ScrollView*>(comp)) {
                if (sv->enabled()) scroll = sv;
            } else if (auto* cv = dynamic_cast<Canvas*>(comp)) {
                if (!cv->enabled()) return;  // a disabled canvas hides its whole tree
            }
        }
        // Applied after the component loop, so the scroll view's own frame is not cut by its
        // viewport while its children are. Nested views intersect their clips. `clip` and
        // `clipped` are by-value parameters, so the change reaches this subtree and not the
        // siblings.
        if (scroll)
            if (RectTransform* view = scroll->viewRect()) {
                vec2 vc[4];
                PixelCorners(*view, toPixels, vc);
                Rect r = BoundsOf(vc);
                clip = clipped ? Intersect(clip, r) : r;
                clipped = true;
            }
    }
    const auto& kids = t.children();
    for (size_t i = 0; i < kids.size(); ++i) WalkScreen(*kids[i], toPixels, clipped, clip, fn);
}

// Same order and pruning as WalkScreen, without pixel corners or clips: the callback reads the
// world corners from the rect itself.
template <class Fn>
void WalkWorld(Transform& t, Fn& fn) {
    SceneObject& o = t.sceneObject();
    if (!o.activeSelf()) return;
    if (auto* rt = dynamic_cast<RectTransform*>(&t)) {
        for (const auto& c : o.components()) {
            Component* comp = c.get();
            if (comp->destroyQueued()) continue;
            if (auto* g = dynamic_cast<Graphic*>(comp)) {
                if (g->enabled()) fn(*rt, *g);
            } else if (auto* cv = dynamic_cast<Canvas*>(comp)) {
                if (!cv->enabled()) return;
            }
        }
    }
    for (Transform* child : t.children()) WalkWorld(*child, fn);
}

// A lower rank is drawn earlier, and so lies further back.
int ModeRank(RenderMode m) {
    switch (m) {
        case RenderMode::WorldSpace:
            return 0;
        case RenderMode::ScreenSpaceCamera:
            return 1;
        case RenderMode::ScreenSpaceOverlay:
            return 2;
    }
    return 2;
}

// World-space canvases are drawn but take no pointer input.
bool Interactive(const Canvas& c) {
    return c.isScreenSpace();
}

// Receivers on `o` that take any event of `mask` and may receive now.
template <class Fn>
void ForEachReceiver(SceneObject& o, uint8_t mask, Fn&& fn) {
    // Indexes and rereads the component list on every pass, because a handler may add components
    // while the loop runs. The callback returns false to stop early.
    for (size_t i = 0; i < o.components().size(); ++i) {
        Component* comp = o.components()[i].get();
        if (comp->destroyQueued()) continue;
        auto* b = comp->behaviour();
        auto* r = dynamic_cast<PointerReceiver*>(comp);
        if (!b || !r || !b->isActiveAndEnabled() || !(r->pointerEvents() & mask)) continue;
        if (!fn(*r)) return;
    }
}

// Climbs from the hit object towards the root and returns the nearest object with a matching
// receiver, so a hit on a button's label finds the button above it. A null start gives null.
SceneObject* FindReceiver(SceneObject* from, uint8_t mask) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
        bool found = false;
        ForEachReceiver(t->sceneObject(), mask, [&](PointerReceiver&) {
            found = true;
            return false;
        });
        if (found) return &t->sceneObject();
    }
    return nullptr;
}

enum class Event { Down, Up, Click, InitDrag, BeginDrag, Drag, EndDrag };

uint8_t MaskOf(Event e) {
    switch (e) {
        case Event::Down:
            return kPointerDownEvent;
        case Event::Up:
            return kPointerUpEvent;
        case Event::Click:
            return kPointerClickEvent;
        // The four drag events share one mask, so a drag receiver gets all of them.
        default:
            return kDragEvents;
    }
}

// Delivers one event to every receiver of it on the target object. A handler may destroy or
// deactivate things; the object is looked up again between receivers.
void Send(const Ref<SceneObject>& target, Event e, const PointerEventData& data) {
    SceneObject* o = target.get();
    // A target that has been destroyed or deactivated since it was chosen drops the event
    // silently.
    if (!o || !o->activeInHierarchy()) return;
    ForEachReceiver(*o, MaskOf(e), [&](PointerReceiver& r) {
        switch (e) {
            case Event::Down:
                r.OnPointerDown(data);
                break;
            case Event::Up:
                r.OnPointerUp(data);
                break;
            case Event::Click:
                r.OnPointerClick(data);
                break;
            case Event::InitDrag:
                r.OnInitializePotentialDrag(data);
                break;
            case Event::BeginDrag:
                r.OnBeginDrag(data);
                break;
            case Event::Drag:
                r.OnDrag(data);
                break;
            case Event::EndDrag:
                r.OnEndDrag(data);
                break;
        }
        // Evaluated straight after the handler, before the loop touches the object again: if the
        // handler destroyed it, the loop's reference is no longer usable.
        return static_cast<bool>(target) && target->activeInHierarchy();
    });
}

bool UsesDragThreshold(SceneObject& o) {
    bool uses = false;
    ForEachReceiver(o, kDragEvents, [&](PointerReceiver& r) {
        // One receiver that wants the threshold is enough to apply it to the whole object.
        uses = uses || r.useDragThreshold();
        return true;
    });
    return uses;
}

}  // namespace

// ---- registration ----

void UISystem::RegisterCanvas(Canvas& c) {
    Ref<Canvas> ref(&c);
    // Registering twice keeps a single entry; a second one would be sorted and drawn twice.
    if (std::find(canvases_.begin(), canvases_.end(), ref) == canvases_.end())
        canvases_.push_back(ref);
}

void UISystem::UnregisterCanvas(Canvas& c) {
    const Canvas* p = &c;
    // Also sweeps out entries whose canvas is already gone.
    std::erase_if(canvases_, [p](const Ref<Canvas>& r) { return !r || r.get() == p; });
}

void UISystem::RegisterLayout(LayoutGroup& g) {
    Ref<LayoutGroup> ref(&g);
    if (std::find(layouts_.begin(), layouts_.end(), ref) == layouts_.end()) layouts_.push_back(ref);
}

void UISystem::UnregisterLayout(LayoutGroup& g) {
    const LayoutGroup* p = &g;
    std::erase_if(layouts_, [p](const Ref<LayoutGroup>& r) { return !r || r.get() == p; });
}

void UISystem::OnSceneUnloaded() {
    // The press is dropped without sending Up or EndDrag. The orders and the draw list hold raw
    // pointers into the scene, so they are emptied along with the registrations.
    press_ = {};
    pressTakenByUI_ = false;
    canvases_.clear();
    layouts_.clear();
    layoutOrder_.clear();
    order_.clear();
    drawList_.canvases.clear();
    drawList_.items.clear();
}

// ---- layout ----

void UISystem::UpdateLayout() {
    for (size_t i = 0; i < canvases_.size(); ++i)
        if (Canvas* c = canvases_[i].get()) c->Refresh();
    // Inner groups first, so that a group fitted to its children is measured by its parent.
    layoutOrder_.clear();
    for (const Ref<LayoutGroup>& r : layouts_) {
        LayoutGroup* g = r.get();
        if (!g || !g->isActiveAndEnabled()) continue;
        // Depth is the number of ancestors, so a group nested in another always has the larger
        // number.
        int depth = 0;
        for (Transform* t = g->transform().parent(); t; t = t->parent()) ++depth;
        layoutOrder_.emplace_back(depth, g);
    }
    // Groups of equal depth may come out in any order, which is harmless: neither can be an
    // ancestor of the other.
    std::sort(layoutOrder_.begin(), layoutOrder_.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [depth, g] : layoutOrder_) g->Rebuild();
}

Canvas* UISystem::RootCanvasOf(const Transform& t) {
    Canvas* root = nullptr;
    // Goes on to the top and overwrites `root` each time, so the outermost enabled canvas wins.
    // The result is null when there is none.
    for (const Transform* p = &t; p; p = p->parent())
        if (auto* c = p->sceneObject().GetComponent<Canvas>(); c && c->enabled()) root = c;
    return root;
}

void UISystem::SortCanvases() {
    order_.clear();
    for (const Ref<Canvas>& r : canvases_) {
        Canvas* c = r.get();
        // Nested canvases are left out because the walk of their root already covers them.
        if (c && c->isActiveAndEnabled() && c->rectTransform() && c->isRootCanvas())
            order_.push_back(c);
    }
    std::sort(order_.begin(), order_.end(), [](const Canvas* a, const Canvas* b) {
        int ra = ModeRank(a->renderMode), rb = ModeRank(b->renderMode);
        if (ra != rb) return ra < rb;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // The serial breaks ties; std::sort is not stable, and equal canvases could otherwise swap
        // places.
        return a->serial() < b->serial();
    });
}

// ---- hit testing ----

Graphic* UISystem::Raycast(vec2 pixel) {
    // Sorted afresh for each query, since a handler may have changed canvases since the last one.
    SortCanvases();
    // Front to back: the first canvas with a hit ends the search.
    for (size_t i = order_.size(); i-- > 0;) {
        Canvas& c = *order_[i];
        if (!Interactive(c)) continue;
        Graphic* top = nullptr;
        auto fn = [&](const Visit& v, Graphic& g) {
            // A graphic that is not a raycast target lets the pointer through to what lies behind
            // it. Colour is not considered, so a fully transparent graphic still catches the
            // pointer.
            if (!g.raycastTarget) return;
            if (v.clipped && !v.clip->Contains(pixel)) return;
            // The walk goes back to front, so the last match is the topmost one.
            if (InQuad(*v.corners, pixel)) top = &g;
        };
        WalkScreen(c.transform(), CanvasToPixels(c), false, Rect{}, fn);
        if (top) return top;
    }
    return nullptr;
}

bool UISystem::WidgetCorners(const Component& widget, vec2 (&corners)[4]) {
    const SceneObject& o = widget.sceneObject();
    RectTransform* rt = o.rectTransform();
    Canvas* canvas = RootCanvasOf(o.transform());
    // Without an active screen-space canvas there are no pixels to report, and `corners` is left
    // untouched.
    if (!rt || !canvas || !o.activeInHierarchy() || !canvas->isActiveAndEnabled() ||
        !canvas->isScreenSpace())
        return false;
    PixelCorners(*rt, CanvasToPixels(*canvas), corners);
    return true;
}

std::optional<Rect> UISystem::ScreenRect(const Component& widget) {
    vec2 c[4];
    if (!WidgetCorners(widget, c)) return std::nullopt;
    return BoundsOf(c);
}

std::optional<vec2> UISystem::ScreenCenter(const Component& widget) {
    vec2 c[4];
    if (!WidgetCorners(widget, c)) return std::nullopt;
    // The mean of the corners is the centre even when the rectangle is rotated.
    return (c[0] + c[1] + c[2] + c[3]) * 0.25f;
}

bool UISystem::IsReachable(const Component& widget) {
    // Only the centre is tested: a widget covered there counts as unreachable even if its edges
    // are free. A hit on a child, such as a label, counts for the widget.
    std::optional<vec2> centre = ScreenCenter(widget);
    if (!centre) return false;
    Graphic* hit = Raycast(*centre);
    return hit && hit->transform().IsChildOf(widget.transform());
}

vec3 UISystem::ScreenToWorld(const Component& widget, vec2 pixel) {
    Canvas* c = RootCanvasOf(widget.transform());
    // Without a screen-space canvas the pixel is returned as it is, with z = 0.
    return c && c->isScreenSpace() ? c->ScreenToWorldPoint(pixel) : vec3(pixel, 0);
}

// ---- routing ----

void UISystem::ProcessPointer(const InputState& input) {
    UpdateLayout();
    // Cleared every time, so it is true only after a call in which a press landed on a graphic.
    pressTakenByUI_ = false;
    const vec2 pos = input.pointerPosition();
    const bool down = input.PointerDown(0), up = input.PointerUp(0), held = input.PointerHeld(0);
    // All three together can only mean that the button ended the frame down, so the release
    // belongs to the earlier press.
    if (down && up && held) {
        // released, then pressed again within the frame
        if (press_.active) Release(pos);
        Press(pos);
        return;
    }
    // A tap that goes down and up within one frame passes through here and on to Release below, so
    // it can still click. A press still active at this point is closed first.
    if (down) {
        if (press_.active) Release(pos);
        Press(pos);
    }
    if (press_.active) UpdateDrag(pos, input.pointerDelta());
    // `!held` ends a press whose release was not reported. `active` is tested again because a
    // handler in UpdateDrag may have unloaded the scene and reset the press.
    if (press_.active && (up || !held)) Release(pos);
}

void UISystem::Press(vec2 pixel) {
    press_ = {};
    press_.active = true;
    press_.pressPosition = pixel;
    Graphic* hit = Raycast(pixel);
    // A press on empty space stays active without targets, so moving onto a widget later does not
    // start a drag.
    if (!hit) return;
    pressTakenByUI_ = true;
    SceneObject* hitObject = &hit->sceneObject();
    Ref<SceneObject> hitRef(hitObject);
    PointerEventData e{0, pixel, pixel, vec2(0), hitRef};

    // An ancestor that takes down or up events is preferred to a nearer one that takes only
    // clicks. Click-only receivers are the fallback.
    SceneObject* target = FindReceiver(hitObject, kPointerDownEvent | kPointerUpEvent);
    if (!target) target = FindReceiver(hitObject, kPointerClickEvent);
    // The drag receiver is chosen before any handler runs, from the same hit.
    SceneObject* drag = FindReceiver(hitObject, kDragEvents);
    // Both targets are stored before the first handler runs; if that handler destroys the drag
    // target, Send finds the Ref empty.
    press_.pressTarget = target;
    press_.dragTarget = drag;
    press_.eligibleForClick = true;
    Send(press_.pressTarget, Event::Down, e);
    Send(press_.dragTarget, Event::InitDrag, e);
}

void UISystem::UpdateDrag(vec2 pixel, vec2 delta) {
    SceneObject* drag = press_.dragTarget.get();
    if (!drag) return;
    PointerEventData e{0, pixel, press_.pressPosition, delta, {}};
    if (!press_.dragging) {
        bool moved = pixel != press_.pressPosition;
        // Distance is measured from the press position, not from the last frame. With a threshold
        // of 10, a press at (100, 100) starts dragging at (106, 108), exactly 10 away. Without the
        // threshold any movement starts it.
        bool begin = UsesDragThreshold(*drag)
                         ? glm::length(pixel - press_.pressPosition) >= dragThreshold
                         : moved;
        if (!begin) return;
        // Only the events of the starting frame carry a hit object; later Drag events leave it
        // empty.
        if (Graphic* hit = Raycast(pixel)) e.hit = Ref<SceneObject>(&hit->sceneObject());
        press_.dragging = true;
        Send(press_.dragTarget, Event::BeginDrag, e);
        // When one object takes both press and drag, it keeps the press and can still be clicked
        // on release.
        if (press_.pressTarget.get() != press_.dragTarget.get()) {
            // the drag takes the press over: no click for what was pressed
            Send(press_.pressTarget, Event::Up, e);
            press_.pressTarget.Reset();
            press_.eligibleForClick = false;
        }
        // The first Drag follows in the same frame, so the movement that started the drag is not
        // lost.
        Send(press_.dragTarget, Event::Drag, e);
        return;
    }
    if (delta != vec2(0)) Send(press_.dragTarget, Event::Drag, e);
}

void UISystem::Release(vec2 pixel) {
    // The state is copied and cleared before any handler runs, so a handler that ends up here
    // again finds no active press.
    PressState p = press_;
    press_ = {};
    Graphic* hit = Raycast(pixel);
    SceneObject* hitObject = hit ? &hit->sceneObject() : nullptr;
    PointerEventData e{0, pixel, p.pressPosition, vec2(0), Ref<SceneObject>(hitObject)};
    // Which click receiver is under the pointer is decided before PointerUp runs.
    SceneObject* clickUnder = FindReceiver(hitObject, kPointerClickEvent);
    Send(p.pressTarget, Event::Up, e);
    // The press target is checked after Up, whose handler may have destroyed it. The check also
    // keeps two nulls from matching. `clickUnder` is only compared, never dereferenced.
    if (p.eligibleForClick && p.pressTarget && p.pressTarget.get() == clickUnder)
        Send(p.pressTarget, Event::Click, e);
    // Sent last, after Up and Click, and only if BeginDrag was sent.
    if (p.dragging) Send(p.dragTarget, Event::EndDrag, e);
}

// ---- drawing ----

const UIDrawList& UISystem::BuildDrawList() {
    UpdateLayout();
    SortCanvases();
    UIDrawList& list = drawList_;
    list.canvases.clear();
    list.items.clear();
    list.screenWidth = Screen::width();
    list.screenHeight = Screen::height();

    for (Canvas* canvas : order_) {
        UIDrawCanvas dc;
        dc.canvas = canvas;
        dc.renderMode = canvas->renderMode;
        dc.sortingOrder = canvas->sortingOrder;
        dc.scaleFactor = canvas->scaleFactor();
        // An index stays valid when the item vector grows and reallocates; a pointer would not.
        dc.firstItem = static_cast<uint32_t>(list.items.size());

        auto describe = [](UIDrawItem& item, Graphic& g) {
            item.color = g.drawColor();
            if (auto* image = dynamic_cast<Image*>(&g)) {
                item.kind = UIDrawItem::Kind::Image;
                item.image = image;
                item.sprite = image->activeSprite();
            } else if (auto* text = dynamic_cast<TextLabel*>(&g)) {
                item.kind = UIDrawItem::Kind::Text;
                item.text = text;
            }
        };
        auto visible = [](const UIDrawItem& item) {
            if (item.color.a <= 0) return false;
            return item.kind != UIDrawItem::Kind::Text || (item.text && !item.text->text.empty());
        };

        if (canvas->isScreenSpace()) {
            auto fn = [&](const Visit& v, Graphic& g) {
                UIDrawItem item;
                describe(item, g);
                // Graphics that are neither images nor labels have nothing to draw here and are
                // skipped.
                if (!item.image && !item.text) return;
                if (!visible(item)) return;
                for (int i = 0; i < 4; ++i) item.corners[i] = (*v.corners)[i];
                item.bounds = BoundsOf(item.corners);
                // Lengths of the edge vectors give the size along the rectangle's own axes,
                // whatever its rotation. An `across` of (0, 50) means a width of 50 turned by 90
                // degrees.
                vec2 across = item.corners[3] - item.corners[0];
                vec2 up = item.corners[1] - item.corners[0];
                item.size = vec2(glm::length(across), glm::length(up));
                item.rotation = std::atan2(across.y, across.x) * kRad2Deg;
                Rect r = v.rect->rect();
                // Measured from the result, so every scale between canvas and widget is included:
                // 100 units drawn 50 pixels high give 0.5. Width stands in for a zero height, and
                // the canvas scale for an empty rectangle, which avoids dividing by zero.
                item.pixelsPerUnit = r.height > 0  ? item.size.y / r.height
                                     : r.width > 0 ? item.size.x / r.width
                                                   : dc.scaleFactor;
                item.fillBounds = item.bounds;
                if (item.image && item.image->type == Image::Type::Filled) {
                    const Image& im = *item.image;
                    float f = im.fillAmount();
                    Rect& fb = item.fillBounds;
                    if (im.fillMethod == Image::FillMethod::Horizontal) {
                        // Origin 1 fills from the far end, so the start moves before the width
                        // shrinks. With x 100, width 200 and amount 0.25, x becomes 250 and the
                        // width 50, still ending at 300.
                        if (im.fillOrigin == 1) fb.x += fb.width * (1 - f);
                        fb.width *= f;
                    } else if (im.fillMethod == Image::FillMethod::Vertical) {
                        if (im.fillOrigin == 1) fb.y += fb.height * (1 - f);
                        fb.height *= f;
                    }
                }
                if (item.text) item.fontSize = item.text->ResolvedFontSize() * item.pixelsPerUnit;
                item.clipped = v.clipped;
                if (v.clipped) item.clip = *v.clip;
                list.items.push_back(item);
            };
            WalkScreen(canvas->transform(), CanvasToPixels(*canvas), false, Rect{}, fn);
        } else {
            auto fn = [&](RectTransform& rt, Graphic& g) {
                UIDrawItem item;
                describe(item, g);
                if (!item.image && !item.text) return;
                if (!visible(item)) return;
                rt.GetWorldCorners(item.worldCorners);
                // Stays in canvas units, as there is no pixel scale for a world-space canvas.
                if (item.text) item.fontSize = item.text->ResolvedFontSize();
                list.items.push_back(item);
            };
            WalkWorld(canvas->transform(), fn);
        }
        // A canvas with nothing visible is still listed, with a count of 0.
        dc.itemCount = static_cast<uint32_t>(list.items.size()) - dc.firstItem;
        list.canvases.push_back(dc);
    }
    return list;
}

}  // namespace platform
