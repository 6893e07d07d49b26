#include "engine/rendering/Light.h"

#include "engine/assets/FieldVisitor.h"

namespace Engine
{

void Light::Fields(FieldVisitor& f)
{
    f.Field("type", type);
    f.Field("color", color);
    f.Field("intensity", intensity);
    f.Field("range", range);
    f.Field("spotAngle", spotAngle);
    f.Field("shadows", shadows);
    f.Field("cullingMask", cullingMask);
}

} // namespace Engine
