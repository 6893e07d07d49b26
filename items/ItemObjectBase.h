#pragma once
// The base of the world objects that items release into the level (peels, bombs, clouds, puddles ...):
// gear on the first base that lives on its own, hits characters and ends after its life. On phones it
// stays hidden until its owner id is known; leftovers of a level that was still waiting are removed as
// item objects are.
//
// Hits are decided on the server for every character, never on a victim's phone (which a modified phone
// could ignore): the gear base reports each character entering on the server (`OnPlayerEnterServer`),
// where the object tests the target (`IsHitTarget`), makes its random draws (`DrawHit`) and keeps its
// once-per-object list. The server applies the hit (`ApplyHit`) to the characters it simulates (bots and
// command-driven humans) and tells a human victim's peer by one targeted call
// ("TargetRpcItemHitTarget"), which applies the same hit there.
//
// Other gear counts world objects by item id through `ItemTypeOf` and `LiveObjects`.
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "gear/core/CorvidGearBase.h"
#include "gear/core/FloorGearLinks.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Engine
{
class Rigidbody;
}

namespace Wobbly
{

class ItemObjectBase : public CorvidGearBase, public IItemWorldObject
{
public:
    ItemObjectBase();
    ~ItemObjectBase() override;

    // What floors that count item hits read (an ice tile counts bombs and boomerangs).
    int32_t WorldItemType() const override { return ItemType; }

    // ---------------- gear hooks ----------------
    void InitGearServer() override;
    void InitGearClient() override;
    void OnPlayerEnterServer(PlayerBase& player) override;
    void OnDestroyed() override;

    // ---------------- hits ----------------
    // Server: whether the character is hit (the base: not the owner while self-protecting).
    virtual bool IsHitTarget(PlayerBase& victim);
    // Server: the random draws of one hit, carried to the victim's peer.
    virtual int32_t DrawHit(PlayerBase& victim);
    // On the peer that simulates the victim: the effect of one hit. Empty in the base.
    virtual void ApplyHit(PlayerBase& victim, int32_t draw);
    // The victim's peer: the hit the server decided.
    void TargetRpcItemHitTarget(int32_t victimViewId, int32_t draw);
    // The characters already hit by this object (view ids).
    const std::vector<int32_t>& HitPlayers() const { return hitPlayers; }

    // ---------------- life ----------------
    float TickTime() const { return tickTime; }
    bool IsDone() const { return tickTime > liveTime; }
    void DestroySelf();

    // The item id of the world object an object belongs to (itself or a parent), or -1.
    static int32_t ItemTypeOf(const Engine::SceneObject& object);
    // The world objects alive in this process.
    static const std::vector<ItemObjectBase*>& LiveObjects();

    void Fields(Engine::FieldVisitor& f);

    float tickTime = 0.0f;
    std::vector<Engine::Vector3> controlPoint = std::vector<Engine::Vector3>(3);
    Engine::Ref<Engine::Rigidbody> rigid;
    bool selfProtecting = false;

    static constexpr const char* kWaitToDestroyRoutine = "WaitToDestroy";

    CORVID_RPC_CLASS(ItemObjectBase, CorvidGearBase, CORVID_RPC(TargetRpcItemHitTarget))

protected:
    Engine::Routine WaitToDestroy();
    // The look follows the body: the presentation root onto the physics root.
    void FollowPhysicsRoot();
    // One step of a flight along the curve over the whole life, from `orig`: the clock advanced and the
    // object destroyed once its life is over; nothing while gravity holds `body`; else the physics
    // root moved along the curve, its position before in `lastPos`, and true.
    bool StepCurveFlight(float deltaTime, const Engine::Rigidbody* body, Engine::Vector3 orig,
                         Engine::Vector3& lastPos);

private:
    std::vector<int32_t> hitPlayers;
    uint64_t countSubscription = 0;
};

} // namespace Wobbly
