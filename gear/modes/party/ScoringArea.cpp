/*
 * Answers a character's entry in two separate ways. SelfEnter only sends the player's command,
 * while OnPlayerEnterServer does the banking: it looks up the character's cup and offers its
 * contents to the current IPearlBank.
 */
#include "gear/modes/party/ScoringArea.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "gear/modes/party/Cup.h"
#include "gear/modes/party/PartyLinks.h"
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

void ScoringArea::OnPlayerEnterServer(PlayerBase& player)
{
    if (!isServer())
        return;
    Cup* cup = Cup::Of(player);
    IPearlBank* bank = IPearlBank::Current();
    if (cup == nullptr || bank == nullptr || cup->PearlsCount() == 0)
        return;
    // Count and points are read before the cup is emptied. If the bank refuses, BankAllPearls is
    // skipped and the character keeps its pearls.
    const int32_t points = cup->GetPearlScore();
    if (bank->BankPearls(player, groupIndex, static_cast<int32_t>(cup->PearlsCount()), points))
        cup->BankAllPearls();
}

void ScoringArea::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("groupIndex", groupIndex);
}

} // namespace Wobbly
