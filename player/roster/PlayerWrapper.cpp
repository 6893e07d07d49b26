/*
 * Keeps a reference to a participant's character beside its profile and device records and passes
 * reads on to the profile. The getters go through Profile(), which stands in a default profile
 * when none is set, so they work before UpdateUserPlayerInfo has been called. The setters write to
 * the profile itself and do nothing without one. The profile is shared, so a change made here is
 * seen by its other holders.
 */
#include "player/roster/PlayerWrapper.h"

#include "player/character/PlayerBase.h"

namespace Wobbly
{

// Starts without a profile or device record; UpdateUserPlayerInfo brings both.
PlayerWrapper::PlayerWrapper(PlayerBase* player) : _innerPlayer(player) {}

PlayerBase* PlayerWrapper::InnerPlayer() const
{
    return _innerPlayer.Get();
}

void PlayerWrapper::ResetInnerPlayer(PlayerBase* player)
{
    _innerPlayer = player;
}

void PlayerWrapper::UpdateUserPlayerInfo(std::shared_ptr<PlayerBasicInfo> basicInfo,
                                         std::shared_ptr<UserDeviceInfo> deviceInfo)
{
    // Both records are replaced together, so passing null for one clears what was held before.
    _basicInfo = std::move(basicInfo);
    _deviceInfo = std::move(deviceInfo);
}

const PlayerBasicInfo& PlayerWrapper::Profile() const
{
    // Static because several getters return references, which must outlive the call. They stay
    // valid until the profile they point into goes away.
    static const PlayerBasicInfo none;
    return _basicInfo ? *_basicInfo : none;
}

void PlayerWrapper::UpdatePlayerState(PlayerState state)
{
    // Without a profile the value is dropped, not kept for a profile that arrives later.
    if (_basicInfo)
        _basicInfo->State = state;
}

void PlayerWrapper::UpdateQuitTime(int64_t quitTime)
{
    if (_basicInfo)
        _basicInfo->QuitTime = quitTime;
}

uint64_t PlayerWrapper::UID() const
{
    return Profile().UID;
}
bool PlayerWrapper::IsAI() const
{
    return Profile().IsAI;
}
PlayerState PlayerWrapper::State() const
{
    return Profile().State;
}
uint64_t PlayerWrapper::LobbyTeamId() const
{
    return Profile().LobbyTeamId;
}
uint32_t PlayerWrapper::RoleId() const
{
    return Profile().RoleId;
}
const std::string& PlayerWrapper::NickName() const
{
    // Goes through Name(), whereas TeammateData copies the NickName field directly.
    return Profile().Name();
}
const std::optional<std::string>& PlayerWrapper::TicketId() const
{
    return Profile().TicketId;
}
const std::optional<std::vector<uint32_t>>& PlayerWrapper::Clothes() const
{
    return Profile().Clothes;
}
const std::optional<std::vector<uint32_t>>& PlayerWrapper::Behaviors() const
{
    return Profile().Behaviors;
}
int64_t PlayerWrapper::QuitTime() const
{
    return Profile().QuitTime;
}
const std::vector<Appraise>& PlayerWrapper::GameAppraises() const
{
    return Profile().GameAppraises;
}
int32_t PlayerWrapper::InnerScore() const
{
    return Profile().InnerScore;
}
int32_t PlayerWrapper::FinalScore() const
{
    return Profile().FinalScore();
}
int32_t PlayerWrapper::BattleTeamId() const
{
    return Profile().BattleTeamId;
}
void PlayerWrapper::SetBattleTeamId(int32_t id)
{
    if (_basicInfo)
        _basicInfo->BattleTeamId = id;
}
int32_t PlayerWrapper::BattleGroupId() const
{
    return Profile().BattleGroupId;
}
void PlayerWrapper::SetBattleGroupId(int32_t id)
{
    if (_basicInfo)
        _basicInfo->BattleGroupId = id;
}

std::string PlayerWrapper::ToString() const
{
    std::string text = Profile().ToString();
    if (_deviceInfo)
        text += _deviceInfo->ToString();
    return text;
}

} // namespace Wobbly
