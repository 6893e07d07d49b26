#pragma once
// The roster record of one participant: its character, its profile and device record, and the per-level
// counters that the medal statistics read. The character makes it at creation; the roster holds it by
// user id and player number and keeps it after the character is gone (a human who left stays as
// Disconnect). Without a profile the pass-through members read as a new profile's defaults.
#include "engine/scene/Ref.h"
#include "player/roster/PlayerBasicInfo.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Wobbly
{

class PlayerBase;

class PlayerWrapper
{
public:
    explicit PlayerWrapper(PlayerBase* player);

    // The character; null once it is destroyed.
    PlayerBase* InnerPlayer() const;
    void ResetInnerPlayer(PlayerBase* player);

    const std::shared_ptr<PlayerBasicInfo>& BasicInfo() const { return _basicInfo; }
    const std::shared_ptr<UserDeviceInfo>& DeviceInfo() const { return _deviceInfo; }
    void UpdateUserPlayerInfo(std::shared_ptr<PlayerBasicInfo> basicInfo,
                              std::shared_ptr<UserDeviceInfo> deviceInfo);
    void UpdatePlayerState(PlayerState state);
    void UpdateQuitTime(int64_t quitTime);

    uint64_t UID() const;
    bool IsAI() const;
    PlayerState State() const;
    uint64_t LobbyTeamId() const;
    uint32_t RoleId() const;
    const std::string& NickName() const;
    const std::optional<std::string>& TicketId() const;
    const std::optional<std::vector<uint32_t>>& Clothes() const;
    const std::optional<std::vector<uint32_t>>& Behaviors() const;
    int64_t QuitTime() const;
    const std::vector<Appraise>& GameAppraises() const;
    int32_t InnerScore() const;
    int32_t PlayerScore() const { return InnerScore(); }
    int32_t FinalScore() const;
    int32_t BattleTeamId() const;
    void SetBattleTeamId(int32_t id);
    int32_t BattleGroupId() const;
    void SetBattleGroupId(int32_t id);

    // The profile's JSON text followed directly by the device record's; the profile's alone without one.
    std::string ToString() const;

    uint64_t GroupConferenceId = 0;
    int32_t UseItemCount = 0;
    int32_t CharacterAttackCount = 0;
    int32_t CharacterBeAttackCount = 0;
    float UseItemTimer = 0.0f;
    float CharacterAttackTimer = 0.0f;
    float CharacterBeAttackTimer = 0.0f;
    int32_t Level4PlayerKickCount = 0;
    int32_t Level5PlayerCaughtCount = 0;
    float Level5PlayerCaughtTimer = 0.0f;
    int32_t Level8_13BumpCount = 0;
    float ghostWithin10Time = 0.0f;
    int32_t CharacterItemAttackCount = 0;
    float CharacterItemAttackTimer = 0.0f;

private:
    // What the pass-through members read without a profile.
    const PlayerBasicInfo& Profile() const;

    Engine::Ref<PlayerBase> _innerPlayer;
    std::shared_ptr<PlayerBasicInfo> _basicInfo;
    std::shared_ptr<UserDeviceInfo> _deviceInfo;
};

} // namespace Wobbly
