/*
 * Keeps one unowned pointer per interface: a later SetCurrent replaces the earlier object, and an
 * installer must pass null before destroying its own.
 */
#include "gear/hazards/SpawnLinks.h"

namespace Wobbly
{

namespace
{
IAirItemBoxPaths* airItemBoxPaths = nullptr;
IDuckBots* duckBots = nullptr;
} // namespace

IAirItemBoxPaths* IAirItemBoxPaths::Current()
{
    return airItemBoxPaths;
}

void IAirItemBoxPaths::SetCurrent(IAirItemBoxPaths* paths)
{
    airItemBoxPaths = paths;
}

IDuckBots* IDuckBots::Current()
{
    return duckBots;
}

void IDuckBots::SetCurrent(IDuckBots* ducks)
{
    duckBots = ducks;
}

} // namespace Wobbly
