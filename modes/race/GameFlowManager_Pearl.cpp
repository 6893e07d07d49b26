#include "modes/race/GameFlowManager_Pearl.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "match/GameModeController.h"
#include "net/objects/adaptor/CorvidNetworkManager.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/Grabable.h"
#include "player/character/Player.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"

namespace Wobbly
{

void SettleEveryoneAsWinner(CorvidGameFlowManager& flow)
{
    GameModeController* mode = flow.ModeController();
    PlayerManager* roster = PlayerManager::Instance();
    if (!flow.isServer() || mode == nullptr || roster == nullptr)
        return;
    const int64_t now = Engine::Time::UnixTimeMs();
    for (PlayerBase* character : std::vector<PlayerBase*>(roster->PlayingPlayerList()))
    {
        const std::shared_ptr<PlayerWrapper>& record = character->PlayerWrap();
        if (!record || !record->BasicInfo())
            continue;
        record->UpdateQuitTime(now);
        mode->WinnersInfo.push_back(record->BasicInfo());
    }
}

// ---------------- the pearl level ----------------

void GameFlowManager_Pearl::SettlementPlayers()
{
    SettleEveryoneAsWinner(*this);
}

void GameFlowManager_Pearl::AccountPlayerPearl(int32_t playerNr, int32_t groupIndex)
{
    // Inside a received call the sender is known; else the delivery comes from this process's own character.
    const int32_t sender = Corvid::Network::CorvidNetwork::RpcSenderActorNr();
    PlayerManager* roster = Roster();
    PlayerBase* character = roster != nullptr ? roster->GetPlayingPlayer(playerNr) : nullptr;
    const Corvid::Network::CorvidNetworkView* view = character != nullptr ? character->View() : nullptr;
    // Pearls are delivered by humans only (a bot's view is the server's own too).
    const bool own = view != nullptr && dynamic_cast<Player*>(character) != nullptr &&
                     (sender >= 0 ? view->OwnerActorNr() == sender : view->IsMine());
    if (!own || groupIndex < 0 || groupIndex >= kGroupCount)
    {
        ++refusedDeliveries;
        Engine::Log::Warning("AccountPlayerPearl refused: player " + std::to_string(playerNr) + " group " +
                             std::to_string(groupIndex) + " from actor " + std::to_string(sender));
        return;
    }
    const double now = Engine::Time::TimeSinceStartAsDouble();
    const auto last = _lastWarning.find(sender);
    if (last != _lastWarning.end() && now - last->second < kWarningInterval)
        return;
    _lastWarning[sender] = now;
    ++deliveryWarnings;
    Engine::Log::Warning("AccountPlayerPearl");
}

void GameFlowManager_Pearl::Fields(Engine::FieldVisitor& f)
{
    CorvidGameFlowManager::Fields(f);
    f.Field("groupNum", groupNum);
    f.Field("pearlGroups", pearlGroups);
    f.Field("cupTemplate", cupTemplate);
    f.Field("scoreEffect", scoreEffect);
}

// ---------------- the grab-target level ----------------

void GameFlowManager_GrabTarget::SettlementPlayers()
{
    SettleEveryoneAsWinner(*this);
}

void GameFlowManager_GrabTarget::Fields(Engine::FieldVisitor& f)
{
    CorvidGameFlowManager::Fields(f);
    f.Field("networkManager", networkManager);
    f.Field("diplayText", diplayText);
    f.Field("hint", hint);
    f.Field("TotalNum", TotalNum);
    f.Field("target", target);
}

} // namespace Wobbly
