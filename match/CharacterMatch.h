#pragma once
// What the characters ask of the match, answered by the battle controller, its match definition, the
// current level flow and the battle event log. The battle controller registers one while it lives
// unless a test has registered its own.
#include "player/character/CharacterServices.h"

namespace Wobbly
{

class GameFlowController;

class CharacterMatch final : public ICharacterMatch
{
public:
    explicit CharacterMatch(GameFlowController& controller) : _controller(controller) {}

    PlayerBase* LocalPlayer() override;
    void SetLocalPlayer(Player* player) override;
    void SpawnUi() override;
    void InitLevelCamera() override;
    GameMode CurrentGameMode() const override;
    std::shared_ptr<PlayerBasicInfo> GenerateProfile(int32_t seed) override;
    void ClaimNickName(const PlayerBasicInfo& human) override;

    bool IsSameGroup(PlayerBase& a, PlayerBase& b) override;
    float GameTime() const override;
    void StartObserving() override;
    void AccountPlayerPearl(int32_t playerNr, int32_t groupIndex) override;

    bool IsMatchedTicket(uint64_t uid, const std::string& ticketId) const override;
    void ReleaseMatchedTicket(uint64_t uid, const std::string& ticketId) override;
    void SetGroupConferenceId(uint64_t conferenceId) override;
    void UpdateGroupColor(uint64_t uid, int32_t teamColor) override;

    void LogLeaveReason(const PlayerBasicInfo& profile, const std::string& positions) override;
    void LogPlayerAttack(const PlayerBasicInfo& profile, const std::string& position, bool hit) override;

private:
    GameFlowController& _controller;
};

} // namespace Wobbly
