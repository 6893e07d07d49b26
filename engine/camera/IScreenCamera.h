#pragma once
// What the interface needs of a camera: projection between the world and screen pixels (origin bottom
// left). A canvas drawn through a camera and the event dispatcher use it; `Camera` implements it
// (tests may put a stand-in in its place). Screen z is the distance in front of the camera in world units.
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine
{

class IScreenCamera
{
public:
    virtual ~IScreenCamera() = default;
    virtual Vector3 WorldToScreenPoint(Vector3 world) const = 0;
    // The world point at screen (x, y) and distance z in front of the camera.
    virtual Vector3 ScreenToWorldPoint(Vector3 screen) const = 0;
    virtual Ray ScreenPointToRay(Vector2 screen) const = 0;
};

} // namespace Engine
