#pragma once
// A banking area of the pearl levels: a human player entering it asks the pearl flow to bank its
// pearls for the area's team (which the flow only logs). Only the gear base's fields are synchronised.
#include "gear/core/CorvidGearBase.h"

#include <cstdint>

namespace Engine
{
class FieldVisitor;
}

namespace Wobbly
{

class ScoringArea : public CorvidGearBase
{
public:
    bool IsReadyToTrigger(float deltaTime) override;
    void SelfEnter(Engine::SceneObject& characterObject) override;

    void Fields(Engine::FieldVisitor& f);

    int32_t groupIndex = 0;
    int32_t currentCupGroupIndex = -1;

    CORVID_RPC_CLASS(ScoringArea, CorvidGearBase)
};

} // namespace Wobbly
