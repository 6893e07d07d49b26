#include "gear/hazards/HazardComponents.h"

#include "engine/scene/SceneObject.h"
#include "gear/core/GearComponents.h"
#include "gear/hazards/MoveableBorder.h"
#include "gear/hazards/PlatformComponents.h"
#include "gear/hazards/StatusComponents.h"
#include "gear/hazards/StatusGearLinks.h"
#include "gear/hazards/ThrowerComponents.h"

namespace Wobbly
{

namespace
{
// An elastic area's border is one of the moveable borders of the platforms.
class BorderMovers final : public IBorderMover
{
public:
    MoveBehaviour* BorderMover(Engine::SceneObject& borderObject) override
    {
        const BorderBase* border = borderObject.GetComponent<BorderBase>();
        return border != nullptr ? border->Mover() : nullptr;
    }
};
} // namespace

void RegisterHazardComponents()
{
    RegisterGearComponents();
    static BorderMovers borders;
    IBorderMover::SetCurrent(&borders);
    // Each family of hazards registers its own types here, one call per family.
    RegisterStatusComponents();
    RegisterPlatformComponents();
    RegisterThrowerComponents();
}

} // namespace Wobbly
