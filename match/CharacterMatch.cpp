/*
 * Forwards what the characters ask to whoever holds the answer: the battle controller and its mode
 * controller for the local player, the mode and the tickets, the level flow for groups and the
 * clock, the event log for records. The flow and the log are looked up on each call and may be
 * null; a query then gets a neutral answer and a request is dropped. The controller is held by
 * reference, so it must outlive this object.
 */
#include "match/CharacterMatch.h"

#include "engine/services/Log.h"
#include "match/CorvidGameFlowManager.h"
#include "match/GameFlowController.h"
#include "match/PearlFlowLinks.h"
#include "match/PlayerInfoGen.h"
#include "match/common/PlayerInfoList.h"
#include "match/logs/AcLogConvert.h"
#include "match/logs/Aclogger.h"
#include "player/character/CharacterArgs.h"
#include "player/character/Player.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"

#include <cstdio>

namespace Wobbly
{

PlayerBase* CharacterMatch::LocalPlayer()
{
    return _controller.LocalPlayer();
}

void CharacterMatch::SetLocalPlayer(Player* player)
{
    _controller.SetLocalPlayer(player);
}

void CharacterMatch::SpawnUi()
{
    _controller.SpawnUi();
}

void CharacterMatch::InitLevelCamera()
{
    _controller.InitLevelCamera();
}

GameMode CharacterMatch::CurrentGameMode() const
{
    return _controller.ModeController().GameMode;
}

// The seed plays no part in the result.
std::shared_ptr<PlayerBasicInfo> CharacterMatch::GenerateProfile(int32_t)
{
    return std::make_shared<PlayerBasicInfo>(PlayerInfoGen::GenPlayerInfo(false));
}

// Renames each bot that holds the human's nick name. The loop does not stop at the first match, so
// several bots with that name all get new ones. Without a roster, or with an absent or empty name,
// nothing changes.
void CharacterMatch::ClaimNickName(const PlayerBasicInfo& human)
{
    PlayerManager* roster = PlayerManager::Instance();
    if (roster == nullptr || !human.NickName || human.NickName->empty())
        return;
    for (const PlayerManager::Entry& entry : roster->CachedPlayerDict())
    {
        const std::shared_ptr<PlayerBasicInfo>& profile = entry.wrapper->BasicInfo();
        // Humans are passed over, so two humans with the same name both keep it.
        if (!entry.wrapper->IsAI() || !profile || profile->NickName != human.NickName)
            continue;
        const std::string old = *human.NickName;
        profile->NickName = PlayerInfoGen::UniqueNickName();
        Engine::Log::Info("roster: the bot " + old + " is now " + *profile->NickName +
                          ", a player has its name");
        // The clients' copies follow; a phone that joins later gets the new name with the others'.
        if (PlayerBase* bot = entry.wrapper->InnerPlayer())
            bot->ClientRpc("RpcSetPlayerInfoClient", Args(Corvid::Network::CustomObject{*profile}));
    }
}

// False while no level flow is registered.
bool CharacterMatch::IsSameGroup(PlayerBase& a, PlayerBase& b)
{
    CorvidGameFlowManager* flow = CorvidGameFlowManager::instance;
    return flow != nullptr && flow->IsSameGroup(a, b);
}

float CharacterMatch::GameTime() const
{
    const CorvidGameFlowManager* flow = CorvidGameFlowManager::instance;
    return flow != nullptr ? flow->GameTimeTick() : 0.0f;
}

void CharacterMatch::StartObserving()
{
    if (CorvidGameFlowManager* flow = CorvidGameFlowManager::instance)
        flow->StartObserving();
}

void CharacterMatch::AccountPlayerPearl(int32_t playerNr, int32_t groupIndex)
{
    // Pearls are banked by the pearl level's flow, which takes the call when it exists.
    if (IPearlFlow* flow = IPearlFlow::Current())
        flow->AccountPlayerPearl(playerNr, groupIndex);
}

bool CharacterMatch::IsMatchedTicket(uint64_t uid, const std::string& ticketId) const
{
    return _controller.ModeController().TryVerifyMatchedTicketUid(uid, ticketId);
}

void CharacterMatch::ReleaseMatchedTicket(uint64_t uid, const std::string& ticketId)
{
    _controller.ModeController().RemoveMatchedTicketUid(uid, ticketId);
}

void CharacterMatch::SetGroupConferenceId(uint64_t conferenceId)
{
    _controller.ModeController().GroupConferenceId = conferenceId;
}

void CharacterMatch::UpdateGroupColor(uint64_t uid, int32_t teamColor)
{
    PlayerInfoList::Instance().UpdateGroupColor(uid, teamColor);
}

void CharacterMatch::LogLeaveReason(const PlayerBasicInfo& profile, const std::string& positions)
{
    if (Aclogger* log = Aclogger::instance)
    {
        const AcLogProfile record = ToAcLogProfile(profile);
        log->AcLogKBBodyLevel_leavereason(&record, positions);
    }
}

void CharacterMatch::LogPlayerAttack(const PlayerBasicInfo& profile, const std::string& position, bool hit)
{
    Aclogger* log = Aclogger::instance;
    if (log == nullptr)
        return;
    // The character writes the position as "(x, y, z)".
    Engine::Vector3 at;
    // Anything but three parsed numbers resets the whole vector, because sscanf may have filled a
    // part of it before it stopped: "(1.5, 2, x)" leaves 1.5 and 2 behind. The attack is still
    // logged, with the zero position.
    if (std::sscanf(position.c_str(), "(%f, %f, %f)", &at.x, &at.y, &at.z) != 3)
        at = Engine::Vector3::Zero();
    log->AcLogPlayerAttack(ToAcLogProfile(profile), at, hit ? 1 : 0);
}

} // namespace Wobbly
