#include "gear/hazards/StatusGearLinks.h"

namespace Wobbly
{

namespace
{
IBananaPeels* gPeels = nullptr;
IBorderMover* gBorders = nullptr;
} // namespace

IBananaPeels* IBananaPeels::Current()
{
    return gPeels;
}

void IBananaPeels::SetCurrent(IBananaPeels* peels)
{
    gPeels = peels;
}

IBorderMover* IBorderMover::Current()
{
    return gBorders;
}

void IBorderMover::SetCurrent(IBorderMover* borders)
{
    gBorders = borders;
}

} // namespace Wobbly
