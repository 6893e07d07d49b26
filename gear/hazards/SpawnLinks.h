#pragma once
// What the spawners reach of objects other families bring: the item system's flying item box, whose
// path the wall creator sets, and the duck bots that the duck cannon spawns. Each family installs its
// side; until then the calls find nothing. Main thread only.
#include "gear/hazards/MoveableBorder.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class SceneObject;
} // namespace Engine

namespace Wobbly
{

class SmoothPath;

// The flying item box (`_AirItemBox`): its path of waypoints.
class IAirItemBoxPaths
{
public:
    virtual ~IAirItemBoxPaths() = default;
    // False when the object carries no flying item box.
    virtual bool SetPath(Engine::SceneObject& object, const std::vector<BorderWayPoint>& path) = 0;

    static IAirItemBoxPaths* Current();
    static void SetCurrent(IAirItemBoxPaths* paths);
};

// The duck bots (`Duck_AI`): how many live, the score of the next one, and a new duck's path.
class IDuckBots
{
public:
    virtual ~IDuckBots() = default;
    virtual int32_t InstanceCount() const = 0;
    // The score the template gives the ducks spawned from now on.
    virtual void SetScore(int32_t score) = 0;
    // False when the object carries no duck bot.
    virtual bool SetPath(Engine::SceneObject& duck, SmoothPath& path) = 0;

    static IDuckBots* Current();
    static void SetCurrent(IDuckBots* ducks);
};

} // namespace Wobbly
