#pragma once
// Part of a second path-finding facility that content may put on an agent's object. It has no
// behaviour of its own: the scene's navigation is NavAgent's. Game code only ever removes it.
#include "platform/component.h"

namespace platform {

/// Inert marker of the second path-finding facility's path follower.
class PathFollower : public Behaviour {};

}  // namespace platform
