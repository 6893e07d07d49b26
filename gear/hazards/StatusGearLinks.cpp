/*
 * Keeps one unowned pointer, null until a mover is installed; the last call wins.
 */
#include "gear/hazards/StatusGearLinks.h"

namespace Wobbly
{

namespace
{
IBorderMover* gBorders = nullptr;
} // namespace

IBorderMover* IBorderMover::Current()
{
    return gBorders;
}

void IBorderMover::SetCurrent(IBorderMover* borders)
{
    gBorders = borders;
}

} // namespace Wobbly
