#pragma once
// The red-light doll of level 32: it turns its head away from and toward the course in a cycle whose
// green and red waits the server draws, restarts and tells the phones. The red light is on from the turn
// that leaves waypoint 1 until the turn that leaves waypoint 2. The freeze is decided on the server for
// every character in the watch volume, humans too, from the server's own walk and jump state: the
// server freezes its copy and tells the owning phone by one targeted call to apply the same steps, so
// that a phone which skips its own freeze still stands still where it counts. The doll also keeps the
// character with the longest forward run of each cycle for the race's medal.
// No synchronised fields. Main thread only.
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "gear/core/_CorvidGearBase.h"
#include "gear/modes/RedLightParts.h"
#include "match/common/GameEventAdapter.h"
#include "player/character/PlayerBase.h"
#include "player/respawn/RespawnServices.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Engine
{
class FieldVisitor;
}

namespace Wobbly
{

class RotateBehaviour;

class WoodenMan : public _CorvidGearBase, public IWoodenManDoll, public IWoodenMan
{
public:
    // Waypoints the turn cycle needs: it restarts when the turn leaving waypoint 3 starts.
    static constexpr size_t kMinWaypoints = 5;
    static constexpr float kFrozenAnimationScale = 0.0001f;
    static constexpr float kIgnoreSeconds = 1.7f;

    void OnCreated() override;
    void OnDestroyed() override;

    void InitGearServer() override;
    void InitGearClient() override;
    void SelfStay(Engine::SceneObject& characterObject) override;
    // The server decides for humans as well as bots.
    void TriggerStay(Engine::Collider& collider) override;

    // Server: a new cycle with fresh waits, told to the phones.
    void Init();
    void OnGameStart();
    // The rotation component's turn start, with the index of the waypoint the doll leaves.
    void EndStuck(int32_t pointIndex);

    // IWoodenManDoll
    PlayerBase* MaxDistancePlayer() const override { return maxDistancePlayer.Get(); }
    // IWoodenMan
    void StartIgnoreWoodenMan(AdvancedWalkerController& walker) override;
    void ResetIsBlockFlase(AdvancedWalkerController& walker) override;
    void DoPlayerResetInLevel32(int32_t viewId) override;

    Engine::Routine startIgnoreWoodenMan(Engine::Ref<AdvancedWalkerController> walker);
    Engine::Routine WaitResetIsBlockFlase(float waitTime, Engine::Ref<AdvancedWalkerController> walker);

    // Client handlers.
    void RPCInitWoodenmanRotation(int32_t viewId, float green, float red);
    void RPCDoPlayerResetInLevel32(int32_t viewId);
    // The owning phone applies the server's freeze to its own character.
    void TargetRpcWoodenManFreezeTarget(int32_t viewId);

    // True while the server keeps the character frozen (its freeze is not repeated meanwhile).
    bool IsFrozenByDoll(const AdvancedWalkerController& walker) const;

    void Fields(Engine::FieldVisitor& f);

    float effectTime = 3.0f;
    bool isGameStart = false;
    bool isStucking = false;
    Engine::Ref<RotateBehaviour> rotateBehaviour;
    std::vector<std::pair<Engine::Ref<PlayerBase>, Engine::Vector3>> playerLastPostion;
    Engine::Ref<PlayerBase> maxDistancePlayer;
    float maxdistance = 0.0f;
    float minGreenLightStayTime = 2.0f;
    float maxGreenLightStayTime = 4.0f;
    float minRedLightStayTime = 2.0f;
    float maxRedLightStayTime = 4.0f;
    // Phone freezes refused: for a view that is not this phone's.
    int32_t refusedFreezes = 0;

    CORVID_RPC_CLASS(WoodenMan, _CorvidGearBase, CORVID_RPC_SERVER_ONLY(RPCInitWoodenmanRotation),
                     CORVID_RPC_SERVER_ONLY(RPCDoPlayerResetInLevel32),
                     CORVID_RPC(TargetRpcWoodenManFreezeTarget))

private:
    // The freeze steps on this peer's copy of the character (the ice cube is the server's to show).
    void Freeze(AdvancedWalkerController& walker);
    void WriteWaits(float green, float red);
    void Unsubscribe();

    GameEvent<>::Subscription _serverInit = 0;
    GameEvent<>::Subscription _serverStart = 0;
    GameEvent<>::Subscription _clientStart = 0;
    GameEvent<int32_t>::Subscription _turnStart = 0;
    std::vector<std::pair<Engine::Ref<AdvancedWalkerController>, double>> _frozen;
};

} // namespace Wobbly
