#pragma once
// A hinge about `axis` through `anchor`, with optional limits (degrees) and a motor.
#include "engine/physics/Joint.h"

namespace Engine
{

struct JointLimits
{
    float min = 0.0f;
    float max = 0.0f;
    void Fields(FieldVisitor& f);
};

struct JointMotor
{
    // Degrees per second.
    float targetVelocity = 0.0f;
    // The most torque the motor may use.
    float force = 0.0f;
    void Fields(FieldVisitor& f);
};

class HingeJoint : public Joint
{
public:
    HingeJoint() : Joint(Kind::Hinge) {}

    bool UseLimits() const { return useLimits_; }
    void SetUseLimits(bool on);
    JointLimits Limits() const { return limits_; }
    void SetLimits(JointLimits limits);
    bool UseMotor() const { return useMotor_; }
    void SetUseMotor(bool on);
    JointMotor Motor() const { return motor_; }
    void SetMotor(JointMotor motor);
    // The current hinge angle in degrees (0 while not built).
    float Angle() const;

    void Fields(FieldVisitor& f);

private:
    friend class Joint;
    bool useLimits_ = false;
    JointLimits limits_;
    bool useMotor_ = false;
    JointMotor motor_;
};

} // namespace Engine
