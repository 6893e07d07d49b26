#pragma once
// An ice floor: slippery while a character stands on it, shattered by a number of thrown bomb or
// boomerang hits after a lead time, with a burst effect on clients, and regenerated after a reset
// time (never with 0 or less). The server counts the hits and decides the break.
//
// Characters survive level loads while tiles do not, and the engine reports no exit from a destroyed
// tile: a tile going away with its level undoes its own standing entries as exits, so nobody keeps the
// ice inertia into the next level.
#include "engine/scene/Ref.h"
#include "gear/core/CorvidGearBase.h"
#include "gear/core/LevelEventList.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace Engine
{
class ObjectTemplate;
}

namespace Wobbly
{

class BrokenFloor : public CorvidGearBase
{
public:
    static constexpr float kEffectLifetime = 1.0f;

    void UpdateGearOrientation(float deltaTime) override;
    void OtherEnter(Engine::SceneObject& object) override;
    void SelfEnter(Engine::SceneObject& characterObject) override;
    void SelfExit(Engine::SceneObject& characterObject) override;
    void ResetGear() override;
    void OnDestroyed() override;

    void RpcSetActive();
    void RpcGenerateIceBoom();
    void RpcDestoryBrokenFloor();
    void RpcReGenerateFloor();
    void DestoryBrokenFloorOnClient();
    void ReGenerateFloor();
    void ReGenerateFloorOnClient();

    // On how many tiles each character stands, over every tile of the process (by the walker's
    // instance id).
    static std::map<int32_t, int32_t> IceNumber;
    static int32_t StandingCount(const AdvancedWalkerController& walker);

    void Fields(Engine::FieldVisitor& f);

    // Level data: the burst effect's template address; tests may set the template itself.
    std::string IceBoomEffect;
    std::shared_ptr<const Engine::ObjectTemplate> iceBoomTemplate;
    int32_t triggerTimes = 1;
    int32_t alreadyTriggerTimes = 0;
    float crushingLeadTime = 0.0f;
    float crushingLeadNowTime = 0.0f;
    float resetTime = 0.0f;
    Engine::Ref<Engine::SceneObject> BF;
    float inertia = 0.0f;
    OnBreakEvent onBreak;

    CORVID_RPC_CLASS(BrokenFloor, CorvidGearBase, CORVID_RPC_SERVER_ONLY(RpcSetActive),
                     CORVID_RPC_SERVER_ONLY(RpcGenerateIceBoom),
                     CORVID_RPC_SERVER_ONLY(RpcDestoryBrokenFloor),
                     CORVID_RPC_SERVER_ONLY(RpcReGenerateFloor))

private:
    void SetRoots(bool active);
    void Leave(int32_t walkerId, AdvancedWalkerController* walker);

    // The walkers this tile counts in IceNumber.
    std::map<int32_t, Engine::Ref<AdvancedWalkerController>> standing;
};

} // namespace Wobbly
