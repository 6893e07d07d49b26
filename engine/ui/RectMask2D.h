#pragma once
// Clips the maskable graphics below it to its rectangle (in screen space, as an axis-aligned box);
// touches outside the clip do not reach them.
#include "engine/math/Rect.h"
#include "engine/scene/Component.h"

namespace Engine
{

class IScreenCamera;

class RectMask2D : public Component
{
public:
    // The rectangle's screen bounding box.
    Rect ScreenRect(const IScreenCamera* camera) const;
};

} // namespace Engine
