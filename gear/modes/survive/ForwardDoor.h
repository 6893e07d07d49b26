#pragma once
// The advancing wall of level 9: from the game start it pushes forward along `direction` at `aSpeed`
// units per second plus `bSpeed` per frame of a 60-frame second, the same distance at any frame rate.
// Only the server moves it; its object's transform view carries the position to the phones.
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "gear/core/CorvidGearBase.h"

#include <cstdint>

namespace Engine
{
class FieldVisitor;
}

namespace Wobbly
{

class Level09_ForwardDoor : public CorvidGearBase
{
public:
    static constexpr float kReferenceFrameRate = 60.0f;

    ~Level09_ForwardDoor() override;

    void InitGearServer() override;
    void InitGearClient() override;
    void UpdateGearOrientation(float deltaTime) override;
    void UpdateGearPresentation(float deltaTime) override { (void)deltaTime; }
    void Init() { _hasStarted = true; }
    bool HasStarted() const { return _hasStarted; }
    // Units per second.
    float Speed() const { return aSpeed + kReferenceFrameRate * bSpeed; }

    void Fields(Engine::FieldVisitor& f);

    float aSpeed = 0.0f;
    float bSpeed = 0.0f;
    Engine::Vector3 direction = Engine::Vector3::Forward();

    CORVID_RPC_CLASS(Level09_ForwardDoor, CorvidGearBase)

private:
    Engine::Routine WaitToStart();

    bool _hasStarted = false;
    uint64_t _clientStart = 0;
    bool _subscribed = false;
};

} // namespace Wobbly
