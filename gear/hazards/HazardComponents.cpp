#include "gear/hazards/HazardComponents.h"

#include "gear/core/GearComponents.h"
#include "gear/hazards/StatusComponents.h"

namespace Wobbly
{

void RegisterHazardComponents()
{
    RegisterGearComponents();
    // Each family of hazards registers its own types here, one call per family.
    RegisterStatusComponents();
}

} // namespace Wobbly
