#pragma once
// Clearing a transform's children and replacing one coordinate of a position or scale.
#include "platform/transform.h"

namespace Vardo::Helpers {

class TransformExtensions {
public:
    TransformExtensions() = delete;

    /// Removes children until `remainingChildCount` remain, taking the first child each time
    /// (`fromTop`) or the last. Each child is detached first, so the count drops at once and
    /// the call ends within the frame even when destruction is deferred; it is then destroyed
    /// at the end of the frame, or at once with `clearImmidiate`. A detached child of an
    /// inactive transform stays inactive until it is gone.
    static void ClearChildren(platform::Transform& transform, int remainingChildCount = 0,
                              bool fromTop = true, bool clearImmidiate = false);

    /// Replace one component of the world position.
    static void SetPosX(platform::Transform& transform, float x);
    static void SetPosY(platform::Transform& transform, float y);
    static void SetPosZ(platform::Transform& transform, float z);
    /// Replace one component of the local position.
    static void SetLocalPosX(platform::Transform& transform, float x);
    static void SetLocalPosY(platform::Transform& transform, float y);
    static void SetLocalPosZ(platform::Transform& transform, float z);
    /// Replace one component of the local scale.
    static void SetScaleX(platform::Transform& transform, float x);
    static void SetScaleY(platform::Transform& transform, float y);
    static void SetScaleZ(platform::Transform& transform, float z);
};

}  // namespace Vardo::Helpers
