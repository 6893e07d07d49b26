#include "gear/modes/party/ScoringArea.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "player/character/Player.h"

namespace Wobbly
{

bool ScoringArea::IsReadyToTrigger(float)
{
    return true;
}

void ScoringArea::SelfEnter(Engine::SceneObject& characterObject)
{
    if (Player* human = characterObject.GetComponent<Player>())
        human->CmdAccountPlayerPearl(human->GetPlayerNr(), groupIndex);
}

void ScoringArea::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("groupIndex", groupIndex);
}

} // namespace Wobbly
