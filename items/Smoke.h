#pragma once
// The smoke ball: thrown along a fixed curve pitched by the aim, it knocks the characters it touches
// with the gear base's knock settings while it flies (every effect interval, on the peer that
// simulates each character) and announces each character once with a collision sound.
#include "items/ItemObjectBase.h"
#include "items/ItemTransmitterBase.h"

#include <string>
#include <vector>

namespace Wobbly
{

class SmokeTransmitter : public ItemTransmitterBase
{
public:
    void OnUsed() override;
    float GetItemAngle(float ratio) override;
    void ShowItemController(AdvancedWalkerController& owner) override;

    void Fields(Engine::FieldVisitor& f);

    std::string smoke;
    float MinAngle = 0.0f;
    float MaxAngle = 0.0f;

    CORVID_RPC_CLASS(SmokeTransmitter, ItemBase)
};

class Smoke : public ItemObjectBase
{
public:
    Smoke();

    void AddForceToChar(PlayerInfo& record, float deltaTime) override;
    void InitGearServer() override;
    void InitGearClient() override;
    bool IsReadyToTrigger(float deltaTime) override;
    void UpdateGearOrientation(float deltaTime) override;
    void UpdateGearPresentation(float deltaTime) override;
    AdvancedWalkerController* GetCharacter(Engine::SceneObject& object) override;
    bool IsHitTarget(PlayerBase& victim) override;

    // Characters announced (view ids).
    const std::vector<int32_t>& Announced() const { return hitPlayers; }

    void Fields(Engine::FieldVisitor& f);

    Engine::Vector3 orig;
    Engine::Vector3 lastPos;

    CORVID_RPC_CLASS(Smoke, ItemObjectBase)

private:
    void Step(float deltaTime);
    std::vector<int32_t> hitPlayers;
};

} // namespace Wobbly
