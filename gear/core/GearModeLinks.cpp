/*
 * Holds three independent raw pointers behind the static Instance and SetInstance pairs. Each
 * starts null, and setting one replaces the old value without deleting it, so whoever registers an
 * object keeps its ownership.
 */
#include "gear/core/GearModeLinks.h"

namespace Wobbly
{
namespace
{
IHotstageLinks* hotstageLinks = nullptr;
INumberOfStatistics* statistics = nullptr;
ICannonShots* cannonShots = nullptr;
} // namespace

IHotstageLinks* IHotstageLinks::Instance()
{
    return hotstageLinks;
}
void IHotstageLinks::SetInstance(IHotstageLinks* links)
{
    hotstageLinks = links;
}
INumberOfStatistics* INumberOfStatistics::Instance()
{
    return statistics;
}
void INumberOfStatistics::SetInstance(INumberOfStatistics* value)
{
    statistics = value;
}
ICannonShots* ICannonShots::Instance()
{
    return cannonShots;
}
void ICannonShots::SetInstance(ICannonShots* shots)
{
    cannonShots = shots;
}

} // namespace Wobbly
