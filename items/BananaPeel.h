#pragma once
// The banana peel: dropped above its user, it falls under its own physics and lies in the level (moving
// gear carries it). The first character to step on a resting peel slips along its motion (along its
// facing when standing) and uses the peel up; an invincible one uses it up without slipping. The
// server decides the slip (ItemObjectBase) and removes the peel.
#include "items/ItemObjectBase.h"
#include "items/ItemTransmitterBase.h"

#include <string>

namespace Wobbly
{

class BananaPeelTransmitter : public ItemTransmitterBase
{
public:
    void OnUsed() override;
    void ShowItemController(AdvancedWalkerController&) override {}

    void Fields(Engine::FieldVisitor& f);

    std::string BananaPeel;

    CORVID_RPC_CLASS(BananaPeelTransmitter, ItemBase)
};

class BananaPeel : public ItemObjectBase
{
public:
    // A peel moving faster than this vertically is still falling or bouncing.
    static constexpr float kRestingSpeed = 0.01f;

    BananaPeel();

    void OnActivated() override;
    void InitGearServer() override;
    void InitGearClient() override;
    void UpdateGearPresentation(float deltaTime) override;
    AdvancedWalkerController* GetCharacter(Engine::SceneObject& object) override;
    bool IsHitTarget(PlayerBase& victim) override;
    void OnPlayerEnterServer(PlayerBase& player) override;
    void ApplyHit(PlayerBase& victim, int32_t draw) override;

    bool Resting() const;
    // The slip of a walker: along its horizontal velocity, along its facing when standing.
    Engine::Vector3 SlipOf(AdvancedWalkerController& walker) const;
    // Whether the character touches this peel (its record is in the gear's touch records).
    bool Touches(const Engine::SceneObject& character);

    // The peel of an object (itself or a parent), or null.
    static BananaPeel* Of(Engine::SceneObject& object);

    void Fields(Engine::FieldVisitor& f);

    float slipForce = 10.0f;

    CORVID_RPC_CLASS(BananaPeel, ItemObjectBase)

private:
    void TakeBody();
};

} // namespace Wobbly
