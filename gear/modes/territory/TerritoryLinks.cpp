#include "gear/modes/territory/TerritoryLinks.h"

#include "gear/core/GearPresentation.h"
#include "match/CorvidGameFlowManager.h"

namespace Wobbly
{
namespace
{
ITerritoryEffects* gEffects = nullptr;
}

ITerritoryFlow* ITerritoryFlow::Current()
{
    return dynamic_cast<ITerritoryFlow*>(CorvidGameFlowManager::instance);
}

ITerritoryCameraRig* ITerritoryCameraRig::Current()
{
    return dynamic_cast<ITerritoryCameraRig*>(ICameraBinding::instance());
}

ITerritoryEffects* ITerritoryEffects::Current()
{
    return gEffects;
}

void ITerritoryEffects::SetCurrent(ITerritoryEffects* effects)
{
    gEffects = effects;
}

} // namespace Wobbly
