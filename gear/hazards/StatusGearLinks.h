#pragma once
// The waypoint mover of the moveable border an elastic area sits on, as a small interface that the
// hazards register (absent: the area finds no border). Peels riding a fountain come through
// ICarriedItems.
namespace Engine
{
class SceneObject;
}

namespace Wobbly
{

class MoveBehaviour;

class IBorderMover
{
public:
    virtual ~IBorderMover() = default;
    // The mover of the moveable border on the object, or null while the border has none yet (or the
    // object has no border).
    virtual MoveBehaviour* BorderMover(Engine::SceneObject& borderObject) = 0;

    static IBorderMover* Current();
    static void SetCurrent(IBorderMover* borders);
};

} // namespace Wobbly
