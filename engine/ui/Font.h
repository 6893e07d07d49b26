#pragma once
// Font assets for labels. The interface model never measures glyphs: a font names the family and
// style that whoever draws the label (the picture writer, through Pango and fontconfig) lays out with.
// Files are settings records: { "family": "DejaVu Sans", "bold": false, "italic": false }.
// A font material (the second label kind's look: face colour, outline) is shared by every label that
// holds it; a label that needs its own look takes a copy.
#include "engine/math/Color.h"

#include <memory>
#include <string>

namespace Engine
{

class FieldVisitor;

struct Font
{
    std::string name;
    std::string family = "DejaVu Sans";
    bool bold = false;
    bool italic = false;

    void Fields(FieldVisitor& f);
};

struct FontMaterial
{
    std::string name;
    Color faceColor = Color::White();
    Color outlineColor = Color::Black();
    // In font units: 0 draws no outline.
    float outlineWidth = 0.0f;
    Color underlayColor = Color::Clear();
    float underlayOffsetX = 0.0f;
    float underlayOffsetY = 0.0f;

    void Fields(FieldVisitor& f);
};

} // namespace Engine
