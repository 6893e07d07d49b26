#pragma once
// Turns a command-driven character toward its velocity inside each executed tick (the command layer
// calls UpdateTurn after the walker's step), so that the turn is part of the predicted state: at the
// full rate from `fallOffAngle` of error on, proportionally slower below, never past the target.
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
class Player;

class TurnTowardControllerVelocityCmd : public Engine::Component
{
public:
    Controller* controller = nullptr;
    float turnSpeed = 500.0f;
    float magnitudeThreshold = 1.0f;
    float currentYRotation = 0.0f;
    float fallOffAngle = 90.0f;
    bool ignoreControllerMomentum = false;

    // The step of one tick toward the signed angle `angle` (degrees), never past it.
    static float TurnStep(float angle, float fallOffAngle, float deltaTime, float turnSpeed);

    void OnCreated() override;
    void OnBegin() override;
    void OnActivated() override;
    // Only on the local participant's character and on the battle server.
    void UpdateTurn();

    void Fields(Engine::FieldVisitor& f);

private:
    Engine::Ref<Engine::Transform> parentTransform;
    Engine::Ref<Engine::Transform> tr;
    Player* player = nullptr;
};

} // namespace Wobbly
