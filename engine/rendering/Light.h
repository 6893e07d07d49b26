#pragma once
// A light as data: what shaders would be told about it.
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace Engine
{

class FieldVisitor;

enum class LightType : int32_t
{
    Spot = 0,
    Directional = 1,
    Point = 2,
};

enum class LightShadows : int32_t
{
    None = 0,
    Hard = 1,
    Soft = 2,
};

class Light final : public Component
{
public:
    LightType type = LightType::Point;
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    LightShadows shadows = LightShadows::None;
    int32_t cullingMask = -1;

    void Fields(FieldVisitor& f);
};

} // namespace Engine
