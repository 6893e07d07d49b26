#pragma once
// Sticky puddles: the transmitter drops `throwSum` puddles `throwDelta` apart at its user's feet. A
// character that walks into a puddle loses its current buff and is slowed while it is inside any
// puddle; a puddle goes as soon as any character leaves it, or after `effectTime`. The server decides
// who is stuck (ItemObjectBase); the slow is applied where the character is simulated.
//
// Each process counts in how many puddles a character is stuck, by the character's view id; an entry
// goes with the character's last puddle and every entry at the next scene load.
#include "engine/scene/Ref.h"
#include "items/ItemObjectBase.h"
#include "items/ItemTransmitterBase.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Wobbly
{

class StickyTransmitter : public ItemTransmitterBase
{
public:
    static constexpr const char* kThrowRoutine = "Throw";

    void OnUsed() override;
    void ShowItemController(AdvancedWalkerController& owner) override;

    void Fields(Engine::FieldVisitor& f);

    std::string sticky;
    float radius = 7.0f;
    float throwDelta = 0.5f;
    int32_t throwSum = 5;

    CORVID_RPC_CLASS(StickyTransmitter, ItemBase)

private:
    Engine::Routine Throw();
};

class Sticky : public ItemObjectBase
{
public:
    // Surfaces a puddle lies on: layer 10, within this distance.
    static constexpr int32_t kSurfaceMask = 1 << 10;
    static constexpr float kSurfaceReach = 1.0f;

    Sticky();

    void InitGearServer() override;
    void InitGearClient() override;
    void CharacterExit() override;
    void UpdateGearOrientation(float deltaTime) override;
    void UpdateGearPresentation(float deltaTime) override;
    void SelfExit(Engine::SceneObject& characterObject) override;
    void OnPlayerExitServer(PlayerBase& player) override;
    AdvancedWalkerController* GetCharacter(Engine::SceneObject& object) override;
    bool IsHitTarget(PlayerBase& victim) override;
    void ApplyHit(PlayerBase& victim, int32_t draw) override;
    void OnDestroyed() override;

    // Releases a character stuck in this puddle on this peer.
    void Clean(AdvancedWalkerController& walker);
    // In how many puddles of this process the character with that view id is stuck.
    static int32_t StuckCount(int32_t viewId);
    static void ClearStuckCounts();

    void Fields(Engine::FieldVisitor& f);

    float effectTime = 15.0f;
    float slowDown = 0.5f;
    float maxSpeed = 3.0f;
    float jumpHeight = 0.5f;
    float animationSpeed = 0.5f;
    float radius = 0.0f;
    bool isSetRotation = false;

    CORVID_RPC_CLASS(Sticky, ItemObjectBase)

private:
    struct Stuck
    {
        int32_t viewId = 0;
        Engine::Ref<AdvancedWalkerController> walker;
    };
    void Release(const Stuck& stuck);
    std::vector<Stuck> hitPlayers;
};

} // namespace Wobbly
