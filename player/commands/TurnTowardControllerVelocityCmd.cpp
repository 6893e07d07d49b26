/*
 * Rotates the parent of this component's object toward the controller's horizontal velocity, by a
 * limited angle on each call of UpdateTurn. OnCreated looks for a controller on the parent if none
 * is assigned, and OnBegin takes the parent transform and the player, so UpdateTurn does nothing
 * before OnBegin has run. TurnStep sets the angle of one tick.
 */
#include "player/commands/TurnTowardControllerVelocityCmd.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "player/character/Player.h"
#include "player/walker/Controller.h"
#include "player/walker/VectorMath.h"

#include <cmath>

namespace Wobbly
{

using Engine::Vector3;

void TurnTowardControllerVelocityCmd::Fields(Engine::FieldVisitor& f)
{
    f.Field("turnSpeed", turnSpeed);
    f.Field("magnitudeThreshold", magnitudeThreshold);
    f.Field("fallOffAngle", fallOffAngle);
    f.Field("ignoreControllerMomentum", ignoreControllerMomentum);
}

void TurnTowardControllerVelocityCmd::OnCreated()
{
    Engine::Transform* parent = GetTransform()->GetParent();
    if (controller == nullptr && parent != nullptr)
        controller = parent->GetSceneObject()->GetComponent<Controller>();
}

void TurnTowardControllerVelocityCmd::OnBegin()
{
    Engine::Transform* parent = GetTransform()->GetParent();
    parentTransform = parent;
    tr = parent;
    if (controller == nullptr)
    {
        Engine::Log::Warning(
            "No controller script has been assigned to this 'TurnTowardControllerVelocity' component!");
        SetEnabled(false);
        return;
    }
    player = controller->GetComponent<Player>();
    if (player == nullptr)
        Engine::Log::Error("Count not find Player on controller of " +
                           controller->GetSceneObject()->GetName());
}

void TurnTowardControllerVelocityCmd::OnActivated()
{
    currentYRotation = GetTransform()->LocalEulerAngles().y;
}

float TurnTowardControllerVelocityCmd::TurnStep(float angle, float fallOffAngle, float deltaTime,
                                                float turnSpeed)
{
    // With a fall-off of 90, a speed of 500 and a tick of 0.02 s, an error of 45 degrees gives a
    // share of 0.5 and a step of 5 degrees. A fall-off of zero or less means the full rate and
    // avoids the division.
    const float share = fallOffAngle > 0.0f ? Engine::Mathf::Clamp01(std::fabs(angle) / fallOffAngle) : 1.0f;
    float step = Engine::Mathf::Sign(angle) * share * deltaTime * turnSpeed;
    // At the full rate that tick would step 10 degrees even for an error of 4, so the step is cut
    // to the error.
    if (angle < 0.0f && step < angle)
        step = angle;
    if (angle > 0.0f && step > angle)
        step = angle;
    return step;
}

void TurnTowardControllerVelocityCmd::UpdateTurn()
{
    if (controller == nullptr || player == nullptr || !(player->isServer() || player->isLocalPlayer()))
        return;
    Engine::Transform* root = tr.Get();
    if (root == nullptr)
        return;
    Vector3 v = ignoreControllerMomentum ? controller->GetMovementVelocity() : controller->GetVelocity();
    if (v.Magnitude() < magnitudeThreshold)
        return;
    v.y = 0.0f;
    // The threshold above saw the vertical speed too, so a straight fall can pass it and leave
    // nothing to normalize once flattened.
    if (v.SqrMagnitude() < 1e-12f)
        return;
    v = v.Normalized();
    const Engine::Transform* up = parentTransform.Get();
    const float angle = VectorMath::GetAngle(root->Forward(), v, up != nullptr ? up->Up() : root->Up());
    const float step = TurnStep(angle, fallOffAngle, Engine::Time::FixedDeltaTime(), turnSpeed);
    currentYRotation += step;
    // One wrap is enough while a step stays under a full turn. The transform is rotated by the
    // step, not by this total, so wrapping does not move the character.
    if (currentYRotation > 360.0f)
        currentYRotation -= 360.0f;
    if (currentYRotation < -360.0f)
        currentYRotation += 360.0f;
    root->Rotate(Vector3::Up(), step, Engine::Space::Self);
}

} // namespace Wobbly
