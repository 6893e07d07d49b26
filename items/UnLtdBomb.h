#pragma once
// The item battle's grid bombs. Every character holds the bomb item (1018) for the whole level; a use
// places a bomb on the centre of the "Floor" tile under the owner, taking one from the owner's supply
// in the battle's flow. When its fuse ends the bomb blasts along the floor grid in the four world
// directions, as many cells as the owner's power at that moment; each arm stops at the first floor,
// shield or item collider it meets: a broken wall is knocked out, a bomb goes off at its next fuse
// check, a shield is destroyed. A cell eliminates every character without a shield that enters it and
// credits the bomb's owner, unless the bomb was the victim's own.
//
// Everything is decided on the server: where a bomb goes (the tile under the server's copy of the
// owner, whatever the phone sends), the fuse, the arms, the walls, the chains and the eliminations.
// Phones only see the networked bombs, cells and the walls' removal. A phone can ask for bomb objects
// faster than it uses them: the unused ones of a slot are kept within the bombs in hand, the oldest
// going first.
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "gear/core/_CorvidGearBase.h"
#include "items/ItemObjectBase.h"
#include "items/ItemTransmitterBase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
class Collider;
class SceneObject;
} // namespace Engine

namespace Corvid::Network
{
class CorvidNetworkView;
}

namespace Wobbly
{

class IItemBattleFlow;
class PlayerBase;

// What the server refused of the grid bombs' requests and calls.
enum class UnLtdBombRefusal : int32_t
{
    TooManyUnused, // a bomb object asked for while the slot's unused ones already match the bombs in hand
    NotAWall,      // a wall removal naming a view that is no broken wall
    Count,
};

class UnLtdBombTransmitter : public ItemTransmitterBase
{
public:
    UnLtdBombTransmitter();
    ~UnLtdBombTransmitter() override;

    // Server: a human's new object first makes room within the bombs in hand.
    void SetPlayer(int32_t viewId, bool isAI) override;
    void OnUsed() override;
    // The owner's position 3 m ahead along its forward (what a bot's use records).
    Engine::Vector3 GetItemPosition(float ratio) override;

    // The centre of the "Floor" tile hit by a ray 2 m down from 1.5 m above `position`; false without one.
    static bool FloorTileUnder(Engine::Vector3 position, Engine::Vector3& centre);
    // How many unused objects a human's slot may hold: the bombs in hand, at least one (whose use
    // places nothing while the refill runs); one outside the item battle.
    static int32_t UnusedAllowed(PlayerBase& character);

    static void Refuse(UnLtdBombRefusal reason, const char* what);
    static uint32_t Refused(UnLtdBombRefusal reason);
    static void ResetRefusals();

    bool Used() const { return used; }

    void Fields(Engine::FieldVisitor& f);

    std::string bombTemplate;

    CORVID_RPC_CLASS(UnLtdBombTransmitter, ItemBase)

private:
    // Server: the bomb under the owner, when the supply and the floor allow one.
    void Place();
    bool used = false;
};

class UnLtdBomb : public ItemObjectBase
{
public:
    // The floor grid's cell: 4 m times `Multiply`.
    static constexpr float kCellSize = 4.0f;
    // The arms' sphere is this much thinner than the bomb, so that it slides over the floor.
    static constexpr float kCastInset = 0.2f;

    UnLtdBomb();

    void OnActivated() override;
    bool IsReadyToTrigger(float deltaTime) override;
    void UpdateGearOrientation(float deltaTime) override;
    bool IsHitTarget(PlayerBase& victim) override;
    void OnDestroyed() override;

    // The blast length in cells: the owner's power from the flow, read once when still unknown.
    int32_t Power();
    // The bomb goes off at its next fuse check.
    void Detonate();
    bool Exploded() const { return exploded; }
    // All peers (sent by the server): the broken wall of that view is knocked out here too.
    void DestroyGo(int32_t viewID);

    void Fields(Engine::FieldVisitor& f);

    std::string BoomAreaTemplate;
    std::string WallBrokenEffect;
    int32_t _power = 0;
    int32_t Multiply = 1;

    CORVID_RPC_CLASS(UnLtdBomb, ItemObjectBase, CORVID_RPC_SERVER_ONLY(DestroyGo))

private:
    // Layers that stop an arm ("Floor", "Shield", "Item").
    static int32_t BlastMask();
    PlayerBase* OwnerCharacter() const;
    void Explode();
    void Blast();
    void Arm(Engine::Vector3 direction, int32_t power, float radius, IItemBattleFlow* flow,
             PlayerBase* owner);
    // What the arm's first hit does: the broken wall, the bomb or the shield it reached.
    void React(Engine::Collider& hit, IItemBattleFlow* flow, PlayerBase* owner);
    void SpawnCell(Engine::Vector3 position);
    bool exploded = false;
};

// One cell of a blast: eliminates every character without a shield that enters it while it lasts.
class UnLtdBoomArea : public CorvidGearBase
{
public:
    UnLtdBoomArea();

    void UpdateGearOrientation(float deltaTime) override;
    // Only a character's own body on the "Player" layer counts.
    AdvancedWalkerController* GetCharacter(Engine::SceneObject& object) override;
    void OnPlayerEnterServer(PlayerBase& player) override;
    void OnDestroyed() override;

    void Fields(Engine::FieldVisitor& f);

    float tickTimer = 0.0f;

    CORVID_RPC_CLASS(UnLtdBoomArea, CorvidGearBase)

private:
    bool removed = false;
};

// The new bomb's protection: for `selfProtectTime` its solid colliders are triggers, so that the
// placer standing on the tile is not lifted or pushed by it. The server protects its own copy at its
// start and tells every phone ("Do") to do the same.
class UnLtdBombTriggerArea : public _CorvidGearBase
{
public:
    void InitGearServer() override;
    // Clients (sent by the server): the protection of the bomb of that view.
    void Do(int32_t viewID);
    // The solid colliders of the bomb become triggers until the protection ends; once.
    void Protect();
    void OnDestroyed() override;

    void Fields(Engine::FieldVisitor& f);

    float selfProtectTime = 0.5f;
    bool selfProtecting = false;
    std::vector<Engine::Ref<Engine::Collider>> colliders;

    CORVID_RPC_CLASS(UnLtdBombTriggerArea, _CorvidGearBase, CORVID_RPC_SERVER_ONLY(Do))

private:
    Engine::Routine EndProtection();
    bool protectedOnce = false;
};

} // namespace Wobbly
