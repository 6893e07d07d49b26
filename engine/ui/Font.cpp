/*
 * Hands the members of both font records to a field visitor under string keys; a renamed key no
 * longer matches settings records written with the old one.
 */
#include "engine/ui/Font.h"

#include "engine/assets/FieldVisitor.h"

namespace Engine
{

void Font::Fields(FieldVisitor& f)
{
    f.Field("name", name);
    f.Field("family", family);
    f.Field("bold", bold);
    f.Field("italic", italic);
}

void FontMaterial::Fields(FieldVisitor& f)
{
    f.Field("name", name);
    f.Field("faceColor", faceColor);
    f.Field("outlineColor", outlineColor);
    f.Field("outlineWidth", outlineWidth);
    f.Field("underlayColor", underlayColor);
    f.Field("underlayOffsetX", underlayOffsetX);
    f.Field("underlayOffsetY", underlayOffsetY);
}

} // namespace Engine
