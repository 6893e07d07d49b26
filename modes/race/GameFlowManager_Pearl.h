#pragma once
// The pearl level and the grab-target level: rule objects that add no rules of their own to the level
// state machine. They keep the base intro, count-down, start of play and clock, and carry the values the
// levels' gear and scene objects are authored against; at the level end every character still playing
// is settled as a winner (a level without rules eliminates nobody). The pearl flow takes the pearl
// deliveries of the characters' pearl command, refusing one for a character that is not the sender's
// own or for a group that does not exist; it banks nothing. Main thread only.
#include "engine/scene/Ref.h"
#include "match/CorvidGameFlowManager.h"
#include "match/PearlFlowLinks.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine
{
class Text;
}

namespace Corvid::Network
{
class CorvidNetworkManager;
}

namespace Wobbly
{

class Grabable;

// Every character still playing at the level end wins, stamped with its leaving time.
void SettleEveryoneAsWinner(CorvidGameFlowManager& flow);

class GameFlowManager_Pearl : public CorvidGameFlowManager, public IPearlFlow
{
public:
    static constexpr const char* TypeName = "GameFlowManager_Pearl";
    static constexpr int32_t kGroupCount = 4;
    // The delivery warning is written at most this often per sender.
    static constexpr float kWarningInterval = 1.0f;

    void Deinit() override {}
    void SetLevelScore() override {}
    void SetPlayerGroup(GameMode gameMode) override { (void)gameMode; }
    void SettlementPlayers() override;

    // Logs the warning "AccountPlayerPearl" and changes nothing, for a sender's own character and a group
    // of 0 to 3; anything else is refused and counted.
    void AccountPlayerPearl(int32_t playerNr, int32_t groupIndex) override;

    void Fields(Engine::FieldVisitor& f);

    int32_t groupNum = 0;
    // Addresses of the four groups' team records.
    std::vector<std::string> pearlGroups = std::vector<std::string>(kGroupCount);
    std::vector<float> GroupScore = std::vector<float>(kGroupCount, 0.0f);
    std::string cupTemplate;
    std::string scoreEffect;
    std::vector<std::shared_ptr<PlayerBasicInfo>> winnersInfo;
    std::vector<std::shared_ptr<PlayerBasicInfo>> losersInfo;
    // Deliveries refused (not the sender's own character, or no such group).
    int32_t refusedDeliveries = 0;
    // Delivery warnings written.
    int32_t deliveryWarnings = 0;

    CORVID_RPC_CLASS(GameFlowManager_Pearl, CorvidGameFlowManager)

private:
    // Per sender (actor number, or -1 for this process's own character): when it was last warned about.
    std::unordered_map<int32_t, double> _lastWarning;
};

class GameFlowManager_GrabTarget : public CorvidGameFlowManager
{
public:
    static constexpr const char* TypeName = "GameFlowManager_GrabTarget";

    void Deinit() override {}
    void SetLevelScore() override {}
    void SetPlayerGroup(GameMode gameMode) override { (void)gameMode; }
    void SettlementPlayers() override;

    // Nothing sets it.
    static GameFlowManager_GrabTarget* Instance() { return instance_; }

    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<Corvid::Network::CorvidNetworkManager> networkManager;
    Engine::Ref<Engine::Text> diplayText;
    Engine::Ref<Engine::SceneObject> hint;
    int32_t TotalNum = 0;
    Engine::Ref<Grabable> target;

    CORVID_RPC_CLASS(GameFlowManager_GrabTarget, CorvidGameFlowManager)

private:
    static inline GameFlowManager_GrabTarget* instance_ = nullptr;
};

} // namespace Wobbly
