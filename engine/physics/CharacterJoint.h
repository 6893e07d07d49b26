#pragma once
// A ball-and-socket joint with a cone of swing and a range of twist, for limbs. `axis` (from Joint) is
// the twist axis and `swingAxis` the first swing axis, both in this object's local space; the second
// swing axis is normal to both. Limits are in degrees: twist between lowTwistLimit and highTwistLimit
// (the sign of a rotation of this body about `axis`), swing1Limit about `swingAxis` and swing2Limit
// about the second swing axis, each either way.
#include "engine/physics/Joint.h"

namespace Engine
{

class CharacterJoint : public Joint
{
public:
    CharacterJoint() : Joint(Kind::Character) {}

    Vector3 SwingAxis() const { return swingAxis_; }
    void SetSwingAxis(Vector3 axis);
    float LowTwistLimit() const { return lowTwistLimit_; }
    float HighTwistLimit() const { return highTwistLimit_; }
    void SetTwistLimits(float low, float high);
    float Swing1Limit() const { return swing1Limit_; }
    float Swing2Limit() const { return swing2Limit_; }
    void SetSwingLimits(float swing1, float swing2);

    void Fields(FieldVisitor& f);

private:
    friend class Joint;
    Vector3 swingAxis_{0.0f, 1.0f, 0.0f};
    float lowTwistLimit_ = -20.0f;
    float highTwistLimit_ = 70.0f;
    float swing1Limit_ = 40.0f;
    float swing2Limit_ = 40.0f;
};

} // namespace Engine
