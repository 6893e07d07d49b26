#pragma once
// Holds two bodies (or a body and the world) in the relative pose they had when it was built.
#include "engine/physics/Joint.h"

namespace Engine
{

class FixedJoint : public Joint
{
public:
    FixedJoint() : Joint(Kind::Fixed) {}
};

} // namespace Engine
