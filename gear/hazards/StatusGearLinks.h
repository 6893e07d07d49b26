#pragma once
// What the movement-status gear needs from gear built elsewhere, as small interfaces that the program
// registers (absent: the gear finds nothing):
//   - IBananaPeels: the banana peel items that ride a fountain (the thrown and placed items);
//   - IBorderMover: the waypoint mover of the moveable border an elastic area sits on.
namespace Engine
{
class SceneObject;
}

namespace Wobbly
{

class MoveBehaviour;

class IBananaPeels
{
public:
    virtual ~IBananaPeels() = default;
    // The object carrying the banana peel component, found on the touching object or a parent; null
    // for anything else.
    virtual Engine::SceneObject* PeelOf(Engine::SceneObject& touching) = 0;

    static IBananaPeels* Current();
    static void SetCurrent(IBananaPeels* peels);
};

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
