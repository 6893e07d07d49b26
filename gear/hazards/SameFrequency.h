#pragma once
// A platform that slides forward when characters land on it together. The server counts the
// landings within a short window after the first; the count picks a target speed and acceleration
// from the table, the platform speeds up for a fixed time and then slows to a stop. The speed is
// synchronised and every peer moves the platform by it each physics step.
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "gear/core/_CorvidGearBase.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Wobbly
{

class SameFrequency : public _CorvidGearBase
{
public:
    // Replaces the base's server start: the platform waits for the game.
    void OnStartServer() override;
    void OnDestroyed() override;
    void Init() { gameStart = true; }
    void OnContactEnter(const Engine::Contact& contact) override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void SelfStay(Engine::SceneObject& characterObject) override;
    void SelfExit(Engine::SceneObject& characterObject) override;
    void CaculateTime(float deltaTime);
    // A landing as the contact counts it (server, after the game start).
    void CountLanding();
    void Fields(Engine::FieldVisitor& f);

    bool SpeedingUp() const { return speedUpCor; }
    bool SlowingDown() const { return speedDownCor; }

    int32_t playerSameTimeNr = 0;
    bool gameStart = false;
    bool startTime = false;
    bool changeSpeed = false;
    float timer = 0.0f;
    float speedTimer = 0.0f;
    float maxMoveSpeed = 0.0f;
    float curAcceleration = 0.0f;
    float planeMoveSpeed = 0.0f;                 // synchronised
    float SameFrequencyTime = 0.2f;              // level data
    std::vector<Engine::Vector2> PlaneMoveSpeed; // level data
    float ChangeSpeedTime = 2.0f;                // level data
    float speedDown = -2.0f;
    std::map<int32_t, Engine::Vector3> movePYPos;

    CORVID_RPC_CLASS(SameFrequency, _CorvidGearBase)

private:
    void SpeedUp(float step);
    void SpeedDown(float step);
    // The two speed routines, run per frame while set.
    bool speedUpCor = false;
    bool speedDownCor = false;
    uint64_t subscription = 0;
    bool subscribed = false;
};

} // namespace Wobbly
