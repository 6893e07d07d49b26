#pragma once
// The managers above a light-bulb level's bulbs. `BulbManager` serves the bulb levels with light groups:
// at the server's game start it removes one big bulb and thins out each light group's small bulbs,
// counts the bulbs still unlit per group and in all, switches a group's lamp and floor on once the group
// is lit, ends the level when every bulb is lit, counts the captures each character took part in and
// steers the occupy bots toward bulbs. `BulbMgr_Level14` keeps every bulb's owner and four team totals,
// steers the bots with owner-aware costs and tells who stood on every bulb named "top". Each has one
// static instance; either, both or none may exist. Light-group indices are bounds-checked: a bulb whose
// `groupIndex` lies outside 0 to 3 is logged and left out of the group counts. Main thread only.
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Engine
{
class FieldVisitor;
class Material;
class SceneObject;
class Transform;
} // namespace Engine

namespace Wobbly
{

class Bulb;
class IOccupyBotInput;
class PlayerBase;

// The occupy-bot inputs of the playing list, looked up again only when the list changes.
using OccupyBotInputs = std::vector<std::pair<Engine::Ref<PlayerBase>, IOccupyBotInput*>>;
struct PlayerBasicInfo;

class BulbManager : public Corvid::Network::NetworkBehaviorAdapter
{
public:
    static constexpr int32_t kGroups = 4;
    static constexpr float TimerLimit = 0.5f;
    // Steering costs: a bot heading for a bulb, a bot holding one (own team, other teams).
    static constexpr float kFindOwnCost = 50.0f;
    static constexpr float kFindOtherCost = 30.0f;
    static constexpr float kOccupyOwnCost = 200.0f;
    static constexpr float kOccupyOtherCost = 150.0f;
    // A holding bot leaves its bulb for the best one when its bulb costs its team this much (a team-mate
    // earlier in the pass holds it).
    static constexpr float kLeaveBulbCost = 200.0f;
    static constexpr float kSearchStart = 9999.0f;

    BulbManager();
    ~BulbManager() override;

    static BulbManager* Instance();

    void OnCreated() override;
    void OnBegin() override;
    void OnFrame() override;
    void OnDestroyed() override;

    // Server: a bulb was captured.
    void OneLightUp(Bulb& bulb);
    void AddOccupyCount(PlayerBase* character);
    // The profile of the character with the most captures (the first on ties), or null.
    std::shared_ptr<PlayerBasicInfo> MostOccupyPlayer() const;
    // One steering pass (server).
    void CalculatePath();
    static void addScore(Bulb& bulb, int32_t team, float amount);
    void ServerGameStart();

    // Client handlers.
    void RpcDeleteBulbClient(int32_t viewId);
    void RpcGroupLightOffClient();
    void RpcGroupLightUpClient(int32_t group);

    void Fields(Engine::FieldVisitor& f);

    std::vector<Bulb*> bulbArray;
    int32_t leftBulbCount = 0;
    std::array<int32_t, kGroups> groupLeftBulbCount{};
    std::vector<Engine::Ref<Engine::Transform>> lightGroupTran;
    std::vector<int32_t> groupKeepBulbCount;
    std::vector<Engine::Ref<Engine::Transform>> groupLightTran;
    std::vector<Engine::Ref<Engine::Transform>> groupFloorTran;
    std::vector<std::shared_ptr<Engine::Material>> groupFloorMat;
    std::shared_ptr<Engine::Material> turnOnFloorMaterial;
    bool turnOnGroupLight = true;
    bool turnOnGroupFloor = true;
    float _timer = 0.0f;
    bool isFirstOccupyBigBubble = true;
    // Captures per character, in the order characters first captured.
    std::vector<std::pair<Engine::Ref<PlayerBase>, int32_t>> playerOccupyLightCount;
    std::vector<Bulb*> bigBulbList;

    CORVID_RPC_CLASS(BulbManager, NetworkBehaviorAdapter, CORVID_RPC(RpcDeleteBulbClient),
                     CORVID_RPC(RpcGroupLightOffClient), CORVID_RPC(RpcGroupLightUpClient))

private:
    void CollectBulbs();
    void RemoveBulb(Bulb& bulb);
    bool GroupInRange(int32_t group) const { return group >= 0 && group < kGroups; }
    void ShowGroup(int32_t group, bool lit);

    uint64_t _gameStartSubscription = 0;
    std::vector<Bulb*> _candidates;
    // Per steering pass: each bulb's position, and whether it can be chosen.
    std::vector<std::pair<Engine::Vector3, bool>> _passBulbs;
    OccupyBotInputs _botInputs;
};

class BulbMgr_Level14 : public Corvid::Network::NetworkBehaviorAdapter
{
public:
    static constexpr float TimerLimit = 0.5f;

    struct BulbStatus
    {
        Bulb* bulb = nullptr;
        int32_t belong = -1;
    };

    BulbMgr_Level14();
    ~BulbMgr_Level14() override;

    static BulbMgr_Level14* Instance();

    void OnCreated() override;
    void OnBegin() override;
    void OnFrame() override;
    void OnDestroyed() override;

    // Server: the bulb was captured by the team (never -1).
    void OnOccupyComplete(Bulb& bulb, int32_t team);
    // The players who stood in every "top" bulb at its last capture.
    std::vector<int32_t> TopOccupyPlayer() const;
    void CalculatePath();

    std::vector<Bulb*> bulbArray;
    std::vector<BulbStatus> _bulbStatusList;
    std::array<int32_t, 4> scores{};
    float _timer = 0.0f;

private:
    std::vector<Engine::Vector3> _passPositions;
    OccupyBotInputs _botInputs;

    CORVID_RPC_CLASS(BulbMgr_Level14, NetworkBehaviorAdapter)
};

} // namespace Wobbly
