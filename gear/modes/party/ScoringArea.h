#pragma once
// A banking area of the pearl levels. On the server every character that enters it with pearls in its
// cup banks them for the area's team: the pearl flow adds their points to the team's score and the
// pearls go. A human player entering it on its own peer also sends the pearl command, which the flow
// only logs. Only the gear base's fields are synchronised.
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
    void OnPlayerEnterServer(PlayerBase& player) override;

    void Fields(Engine::FieldVisitor& f);

    int32_t groupIndex = 0;
    int32_t currentCupGroupIndex = -1;

    CORVID_RPC_CLASS(ScoringArea, CorvidGearBase)
};

} // namespace Wobbly
