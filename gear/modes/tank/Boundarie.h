#pragma once
// A rectangle in the horizontal plane, kept as editor data of the ball game's team boxes.
#include "engine/assets/FieldVisitor.h"

namespace Wobbly
{

struct Boundarie
{
    float xMin = 0.0f;
    float xMax = 0.0f;
    float zMin = 0.0f;
    float zMax = 0.0f;

    void Fields(Engine::FieldVisitor& f)
    {
        f.Field("xMin", xMin);
        f.Field("xMax", xMax);
        f.Field("zMin", zMin);
        f.Field("zMax", zMax);
    }
};

} // namespace Wobbly
