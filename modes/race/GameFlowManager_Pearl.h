#pragma once
// The pearl level and the grab-target level. Both keep the base intro, count-down, start of play and
// clock.
//
// The pearl level: at the start of play the server gives every playing character a cup, which catches
// falling pearls; a character entering a scoring area banks its cup's pearls, whose points go to the
// area's group. Every character still playing at the level end is settled as a winner. The flow also
// takes the pearl deliveries of the characters' pearl command, refusing one for a character that is not
// the sender's own or for a group that does not exist; a delivery itself banks nothing.
//
// The grab-target flow's rules are below. Main thread only.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "gear/modes/party/PartyLinks.h"
#include "match/CorvidGameFlowManager.h"
#include "match/PearlFlowLinks.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine
{
class Collider;
class Text;
class Transform;
} // namespace Engine

namespace Corvid::Network
{
class CorvidNetworkManager;
}

namespace Wobbly
{

class Grabable;
class PlayerBase;

// Every character still playing at the level end wins, stamped with its leaving time.
void SettleEveryoneAsWinner(CorvidGameFlowManager& flow);

class GameFlowManager_Pearl : public CorvidGameFlowManager, public IPearlFlow, public IPearlBank
{
public:
    static constexpr const char* TypeName = "GameFlowManager_Pearl";
    static constexpr int32_t kGroupCount = 4;
    // The delivery warning is written at most this often per sender.
    static constexpr float kWarningInterval = 1.0f;

    void Init() override;
    void Deinit() override {}
    void SetLevelScore() override {}
    void SetPlayerGroup(GameMode gameMode) override { (void)gameMode; }
    void SettlementPlayers() override;
    // Server: the base start of play, then a cup for every playing character.
    void DoGameStart() override;

    // Server: the points go to a group of 0 to `groupNum` - 1 (at least group 0).
    bool BankPearls(PlayerBase& character, int32_t groupIndex, int32_t pearls, int32_t points) override;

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
    // Cups handed out in this level.
    int32_t cupsGiven = 0;

    CORVID_RPC_CLASS(GameFlowManager_Pearl, CorvidGameFlowManager)

private:
    // Per sender (actor number, or -1 for this process's own character): when it was last warned about.
    std::unordered_map<int32_t, double> _lastWarning;
};

// The grab-target level: a target stands on the field; a character that touches it on the server grabs
// it, qualifies as a winner and leaves the field, and the target moves on to its next point. The level
// ends once `TotalNum` characters have grabbed it, or on the clock; whoever is still playing then loses.
class GameFlowManager_GrabTarget : public CorvidGameFlowManager
{
public:
    static constexpr const char* TypeName = "GameFlowManager_GrabTarget";

    void Init() override;
    void Deinit() override {}
    void SetLevelScore() override {}
    void SetPlayerGroup(GameMode gameMode) override { (void)gameMode; }
    // The characters still playing lose, after the grabbers who won as they grabbed.
    void SettlementPlayers() override;
    // Server: over once `TotalNum` characters have grabbed the target; else the clock. False elsewhere.
    bool Flow() override;

    // Server, while Gaming: a playing character touching the target grabs it. One grab per frame.
    void Grab(PlayerBase& character);
    // The target stands on point `index` of `targetPoints` (taken round), or where it is without points.
    void PlaceTarget(int32_t index);
    // Client: the character of that view grabbed the target, which now stands on that point.
    void RpcGrabTargetClient(int32_t viewId, int32_t pointIndex);

    // Nothing sets it.
    static GameFlowManager_GrabTarget* Instance() { return instance_; }
    // The grab-target flow when it is the current rule object.
    static GameFlowManager_GrabTarget* Current();

    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<Corvid::Network::CorvidNetworkManager> networkManager;
    Engine::Ref<Engine::Text> diplayText;
    Engine::Ref<Engine::SceneObject> hint;
    int32_t TotalNum = 0;
    Engine::Ref<Grabable> target;
    // Where the target stands, in turn: first point 0, after the k-th grab point k.
    std::vector<Engine::Ref<Engine::Transform>> targetPoints;
    // Grabs so far in this level.
    int32_t grabs = 0;

    CORVID_RPC_CLASS(GameFlowManager_GrabTarget, CorvidGameFlowManager,
                     CORVID_RPC_SERVER_ONLY(RpcGrabTargetClient))

private:
    static inline GameFlowManager_GrabTarget* instance_ = nullptr;
    int32_t _lastGrabFrame = -1;
};

// The grab target's touch volume, on the target's object: a character whose body touches it on the
// server grabs the target. Server only; elsewhere the flow ignores it.
class GrabTargetArea : public Engine::Component
{
public:
    static constexpr const char* TypeName = "GrabTargetArea";
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;
};

} // namespace Wobbly
