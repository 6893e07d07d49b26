#pragma once
// Surface response of a collider. Combined per contact: when the two sides ask for different
// combine modes, the higher of Average < Minimum < Multiply < Maximum wins.
#include "engine/assets/FieldVisitor.h"

#include <cstdint>
#include <string>

namespace Engine
{

enum class PhysicMaterialCombine : int32_t
{
    Average = 0,
    Multiply = 1,
    Minimum = 2,
    Maximum = 3,
};

class PhysicMaterial
{
public:
    std::string name;
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    void Fields(FieldVisitor& f)
    {
        f.Field("name", name);
        f.Field("dynamicFriction", dynamicFriction);
        f.Field("staticFriction", staticFriction);
        f.Field("bounciness", bounciness);
        f.Field("frictionCombine", frictionCombine);
        f.Field("bounceCombine", bounceCombine);
    }

    static float Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB)
    {
        PhysicMaterialCombine mode = Priority(modeA) >= Priority(modeB) ? modeA : modeB;
        switch (mode)
        {
        case PhysicMaterialCombine::Multiply:
            return a * b;
        case PhysicMaterialCombine::Minimum:
            return a < b ? a : b;
        case PhysicMaterialCombine::Maximum:
            return a > b ? a : b;
        case PhysicMaterialCombine::Average:
        default:
            return (a + b) * 0.5f;
        }
    }

private:
    static int Priority(PhysicMaterialCombine mode)
    {
        switch (mode)
        {
        case PhysicMaterialCombine::Minimum:
            return 1;
        case PhysicMaterialCombine::Multiply:
            return 2;
        case PhysicMaterialCombine::Maximum:
            return 3;
        case PhysicMaterialCombine::Average:
        default:
            return 0;
        }
    }
};

} // namespace Engine
