#pragma once
// Electric stones shock the characters that touch them: input locked, body frozen and pushed a short
// fixed distance out of the stone's box, then immune for a while.
//   - ElectricStone (first base) shocks only the local player on its own client; its class-wide list
//     frees a walker once the effect and immune times have passed since its shock.
//   - ElectricStonePlain (plain component) shocks on contact the local player on its client and bots on
//     the server. Its class-wide list is the one the electric ball item and the survive stages share;
//     the walker's immune restore takes a walker off it (through the character's gear relay).
// Walkers that are destroyed drop out of both lists.
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "gear/core/CorvidGearBase.h"

#include <vector>

namespace Engine
{
class FieldVisitor;
}

namespace Wobbly
{

class AdvancedWalkerController;

// The box a stone pushes out of and the push settings, shared by both stones.
struct ElectricShock
{
    float effectTime = 1.0f;
    float immuneTime = 1.0f;
    float animationSpeed = 2.0f;
    float horizontalMovement = 0.5f;
    float verticalMovement = 0.2f;
    float moveSpeed = 1.0f;
    float halfWidth = 0.0f;
    float halfLength = 0.0f;
    Engine::Vector3 center;

    // The push distance D for a walker at `o` whose capsule reaches `e` above its position.
    Engine::Vector3 PushDistance(Engine::Vector3 o, float e) const;
    // Input lock, forced run, animation factor, frozen kinematic body.
    void Freeze(AdvancedWalkerController& walker) const;
    // Per frame, moves the walker by normalised D x moveSpeed until it has covered |D|.
    static Engine::Routine Push(Engine::Ref<AdvancedWalkerController> walker, Engine::Vector3 d,
                                float moveSpeed);
    // (2 x radius + height) x world scale y of the walker's capsule; 0 without one.
    static float CapsuleReach(const AdvancedWalkerController& walker);
};

class ElectricStone : public CorvidGearBase
{
public:
    ElectricStone();

    void AddMovementToChar(PlayerInfo& record, float deltaTime) override;
    void InitGearClient() override;
    bool IsReadyToTrigger(float deltaTime) override;
    AdvancedWalkerController* GetCharacter(Engine::SceneObject& object) override;

    // The class-wide list: shocked and not yet past the immune time.
    static bool IsHit(const AdvancedWalkerController& walker);
    static void ClearHitPlayers() { hitPlayers.clear(); }

    void Fields(Engine::FieldVisitor& f);

    ElectricShock shock;
    Engine::Ref<AdvancedWalkerController> _advancedWalker;

private:
    struct Entry
    {
        Engine::Ref<AdvancedWalkerController> walker;
        double freeAt = 0.0;
    };
    static std::vector<Entry> hitPlayers;

public:
    CORVID_RPC_CLASS(ElectricStone, CorvidGearBase)
};

class ElectricStonePlain : public Engine::Component
{
public:
    ElectricStonePlain();

    void OnBegin() override;
    void OnContactEnter(const Engine::Contact& contact) override;

    AdvancedWalkerController* GetCharacter(Engine::SceneObject& object) const;
    void AddMovementToChar(AdvancedWalkerController& walker);

    // The class-wide list of shocked walkers (the character's gear relay reads and writes it).
    static bool IsShocked(const AdvancedWalkerController& walker);
    static void AddShocked(AdvancedWalkerController& walker);
    static void RemoveShocked(const AdvancedWalkerController& walker);
    static size_t ShockedCount();
    static void ClearShocked() { hitPlayers.clear(); }

    void Fields(Engine::FieldVisitor& f);

    ElectricShock shock;
    int32_t rootLevel = 1;  // level data, read by the survive monster
    bool exitClean = false; // level data, read by the survive monster
    Engine::Ref<AdvancedWalkerController> _advancedWalker;

private:
    static std::vector<Engine::Ref<AdvancedWalkerController>> hitPlayers;
};

} // namespace Wobbly
