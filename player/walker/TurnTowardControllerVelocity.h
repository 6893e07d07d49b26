#pragma once
// Sits on the character's model (a child of the character root) and, late in each frame, turns the
// root toward the direction its walker moves: at the full rate from `fallOffAngle` of error on,
// proportionally slower below, never past the target.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine
{
class FieldVisitor;
class Transform;
} // namespace Engine

namespace Wobbly
{

class Controller;
class IWalkerCharacter;

class TurnTowardControllerVelocity : public Engine::Component
{
public:
    // After the walkers' own late step.
    static constexpr int kExecutionOrder = 10;

    Controller* controller = nullptr;
    float turnSpeed = 1200.0f;
    float magnitudeThreshold = 1.0f;
    float currentYRotation = 0.0f;
    float fallOffAngle = 90.0f;
    bool ignoreControllerMomentum = false;
    bool dontTurn = false;
    IWalkerCharacter* player = nullptr;
    float turnSpeedSaved = 1200.0f;

    void Reset() { turnSpeed = turnSpeedSaved; }

    void OnCreated() override;
    void OnBegin() override;
    void OnActivated() override;
    void OnLateFrame() override;

    void Fields(Engine::FieldVisitor& f);

private:
    Engine::Ref<Engine::Transform> parentTransform;
    Engine::Ref<Engine::Transform> tr;
};

} // namespace Wobbly
