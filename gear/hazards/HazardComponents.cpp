#include "gear/hazards/HazardComponents.h"

#include "gear/core/GearComponents.h"
#include "gear/hazards/StatusComponents.h"
#include "gear/hazards/PlatformComponents.h"

namespace Wobbly
{

void RegisterHazardComponents()
{
    RegisterGearComponents();
    // Each family of hazards registers its own types here, one call per family.
    RegisterStatusComponents();
    RegisterPlatformComponents();
}

} // namespace Wobbly
