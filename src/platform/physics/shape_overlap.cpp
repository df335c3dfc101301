#include "platform/physics/shape_overlap.h"

#include <algorithm>
#include <cmath>

namespace platform::physics_detail {

namespace {

/// A sphere or a capsule: the points within `radius` of the segment from `a` to `b`.
struct Swept {
    btVector3 a, b;
    btScalar radius = 0;
};

bool AsSwept(const btCollisionShape& s, const btTransform& t, Swept& out) {
    switch (s.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            out.a = out.b = t.getOrigin();
            out.radius = static_cast<const btSphereShape&>(s).getRadius();
            return true;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& c = static_cast<const btCapsuleShape&>(s);
            btVector3 half(0, 0, 0);
            half[c.getUpAxis()] = c.getHalfHeight();
            const btVector3 d = t.getBasis() * half;
            out.a = t.getOrigin() - d;
            out.b = t.getOrigin() + d;
            out.radius = c.getRadius();
            return true;
        }
        default:
            return false;
    }
}

btScalar Clamp01(btScalar v) {
    return std::clamp(v, btScalar(0), btScalar(1));
}

/// Squared distance between the segments p1-q1 and p2-q2 (either may be a point).
btScalar SegmentSegmentDistance2(const btVector3& p1, const btVector3& q1, const btVector3& p2,
                                 const btVector3& q2) {
    const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const btScalar a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
    constexpr btScalar kTiny = 1e-12f;
    btScalar s = 0, t = 0;
    if (a <= kTiny && e <= kTiny) return r.length2();
    if (a <= kTiny) {
        t = Clamp01(f / e);
    } else {
        const btScalar c = d1.dot(r);
        if (e <= kTiny) {
            s = Clamp01(-c / a);
        } else {
            const btScalar b = d1.dot(d2);
            const btScalar denom = a * e - b * b;
            s = denom > kTiny ? Clamp01((b * f - c * e) / denom) : 0;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = Clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = Clamp01((b - c) / a);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).length2();
}

btScalar PointBoxDistance2(const btVector3& p, const btVector3& h) {
    btScalar d2 = 0;
    for (int i = 0; i < 3; ++i) {
        const btScalar out = std::abs(p[i]) - h[i];
        if (out > 0) d2 += out * out;
    }
    return d2;
}

/// Squared distance from the segment p0 + d·t (t in 0..1) to the box of half extents `h` about
/// the origin. Between the parameters where the segment crosses a face plane, each axis adds
/// nothing (inside its slab) or the square of a linear function, so the distance is a
/// quadratic there whose smallest value is found in closed form.
btScalar SegmentBoxDistance2(const btVector3& p0, const btVector3& d, const btVector3& h) {
    btScalar ts[8];
    int n = 0;
    ts[n++] = 0;
    ts[n++] = 1;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) continue;
        for (btScalar plane : {-h[i], h[i]}) {
            const btScalar t = (plane - p0[i]) / d[i];
            if (t > 0 && t < 1) ts[n++] = t;
        }
    }
    for (int i = 1; i < n; ++i)  // at most eight: insertion sort
        for (int j = i; j > 0 && ts[j] < ts[j - 1]; --j) std::swap(ts[j], ts[j - 1]);
    btScalar best = PointBoxDistance2(p0, h);
    for (int k = 0; k + 1 < n; ++k) {
        const btScalar t0 = ts[k], t1 = ts[k + 1];
        const btScalar mid = (t0 + t1) * btScalar(0.5);
        btScalar ab = 0, bb = 0;
        for (int i = 0; i < 3; ++i) {
            const btScalar x = p0[i] + d[i] * mid;
            if (x < -h[i]) {
                ab += (p0[i] + h[i]) * d[i];
                bb += d[i] * d[i];
            } else if (x > h[i]) {
                ab += (p0[i] - h[i]) * d[i];
                bb += d[i] * d[i];
            }
        }
        const btScalar t = bb > 0 ? std::clamp(-ab / bb, t0, t1) : t0;
        best = std::min(best, PointBoxDistance2(p0 + d * t, h));
    }
    return best;
}

bool SweptTouchesBox(const Swept& s, const btBoxShape& box, const btTransform& tb) {
    const btTransform inv = tb.inverse();
    const btVector3 a = inv * s.a, b = inv * s.b;
    return SegmentBoxDistance2(a, b - a, box.getHalfExtentsWithMargin()) <= s.radius * s.radius;
}

/// The separating-axis test of two oriented boxes (the 3 + 3 face normals and the 9 edge
/// cross products).
bool BoxesTouch(const btVector3& a, const btTransform& ta, const btVector3& b,
                const btTransform& tb) {
    const btMatrix3x3& ra = ta.getBasis();
    const btMatrix3x3 r = ra.transposeTimes(tb.getBasis());  // b's axes in a's frame
    const btVector3 t = ra.transpose() * (tb.getOrigin() - ta.getOrigin());
    // The epsilon keeps near-parallel edges from producing a false separating axis.
    btScalar ar[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) ar[i][j] = std::abs(r[i][j]) + btScalar(1e-6);
    for (int i = 0; i < 3; ++i) {
        const btScalar rb = b[0] * ar[i][0] + b[1] * ar[i][1] + b[2] * ar[i][2];
        if (std::abs(t[i]) > a[i] + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const btScalar ra2 = a[0] * ar[0][i] + a[1] * ar[1][i] + a[2] * ar[2][i];
        const btScalar proj = t[0] * r[0][i] + t[1] * r[1][i] + t[2] * r[2][i];
        if (std::abs(proj) > ra2 + b[i]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar ra2 = a[i1] * ar[i2][j] + a[i2] * ar[i1][j];
            const btScalar rb = b[j1] * ar[i][j2] + b[j2] * ar[i][j1];
            const btScalar proj = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(proj) > ra2 + rb) return false;
        }
    }
    return true;
}

}  // namespace

bool ShapesTouch(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b,
                 const btTransform& tb) {
    Swept sa, sb;
    const bool sweptA = AsSwept(a, ta, sa), sweptB = AsSwept(b, tb, sb);
    const bool boxA = a.getShapeType() == BOX_SHAPE_PROXYTYPE;
    const bool boxB = b.getShapeType() == BOX_SHAPE_PROXYTYPE;
    if (sweptA && sweptB) {
        const btScalar reach = sa.radius + sb.radius;
        return SegmentSegmentDistance2(sa.a, sa.b, sb.a, sb.b) <= reach * reach;
    }
    if (sweptA && boxB) return SweptTouchesBox(sa, static_cast<const btBoxShape&>(b), tb);
    if (boxA && sweptB) return SweptTouchesBox(sb, static_cast<const btBoxShape&>(a), ta);
    if (boxA && boxB)
        return BoxesTouch(static_cast<const btBoxShape&>(a).getHalfExtentsWithMargin(), ta,
                          static_cast<const btBoxShape&>(b).getHalfExtentsWithMargin(), tb);
    btVector3 minA, maxA, minB, maxB;
    a.getAabb(ta, minA, maxA);
    b.getAabb(tb, minB, maxB);
    return TestAabbAgainstAabb2(minA, maxA, minB, maxB);
}

}  // namespace platform::physics_detail
