#include "gear/hazards/HazardComponents.h"

#include "gear/core/GearComponents.h"

namespace Wobbly
{

void RegisterHazardComponents()
{
    RegisterGearComponents();
    // Each family of hazards registers its own types here, one call per family.
}

} // namespace Wobbly
