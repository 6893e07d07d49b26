/*
 * Steers the controller's root by yaw so that it comes to face the horizontal velocity. OnBegin
 * finds the root, the controller and the character, and switches the component off when there is
 * no controller; OnLateFrame then measures the signed error and rotates by a limited step.
 * OnCreated keeps a copy of turnSpeed, which Reset restores after a temporary change.
 */
#include "player/walker/TurnTowardControllerVelocity.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "player/walker/Controller.h"
#include "player/walker/VectorMath.h"
#include "player/walker/WalkerHooks.h"

#include <cmath>

namespace Wobbly
{

using Engine::Vector3;

void TurnTowardControllerVelocity::OnCreated()
{
    turnSpeedSaved = turnSpeed;
}

void TurnTowardControllerVelocity::Fields(Engine::FieldVisitor& f)
{
    f.Field("turnSpeed", turnSpeed);
    f.Field("magnitudeThreshold", magnitudeThreshold);
    f.Field("fallOffAngle", fallOffAngle);
    f.Field("ignoreControllerMomentum", ignoreControllerMomentum);
}

void TurnTowardControllerVelocity::OnBegin()
{
    Engine::Transform* parent = GetTransform()->GetParent();
    parentTransform = parent;
    tr = parent;
    if (controller == nullptr && parent != nullptr)
        controller = parent->GetSceneObject()->GetComponent<Controller>();
    if (controller == nullptr)
    {
        Engine::Log::Warning("No controller script has been assigned to this 'TurnTowardControllerVelocity' "
                             "component!");
        SetEnabled(false);
        return;
    }
    player = controller->GetComponent<IWalkerCharacter>();
}

void TurnTowardControllerVelocity::OnActivated()
{
    currentYRotation = GetTransform()->LocalEulerAngles().y;
}

void TurnTowardControllerVelocity::OnLateFrame()
{
    // Remote copies of humans take their rotation from synchronisation.
    if (player != nullptr && player->Kind() == CharacterKind::Human && !player->IsLocalPlayer())
        return;
    if (dontTurn || controller == nullptr)
        return;
    Engine::Transform* root = tr.Get();
    if (root == nullptr)
        return;
    Vector3 v = ignoreControllerMomentum ? controller->GetMovementVelocity() : controller->GetVelocity();
    if (v.Magnitude() < magnitudeThreshold)
        return;
    v.y = 0.0f;
    v = v.Normalized();
    const Engine::Transform* up = parentTransform.Get();
    const float angle = VectorMath::GetAngle(root->Forward(), v, up != nullptr ? up->Up() : root->Up());
    const float share = Engine::Mathf::Clamp01(std::fabs(angle) / fallOffAngle);
    // An error of 45 degrees with a fall-off of 90 gives half rate: 0.5 x 0.01 s x 1200 = 6
    // degrees.
    float step = share * Engine::Mathf::Sign(angle) * Engine::Time::DeltaTime() * turnSpeed;
    // On a long frame the step can exceed the error: 5 degrees over 0.5 s would give about 33, so
    // it is cut to 5 and the root does not swing past.
    if (angle < 0.0f && step < angle)
        step = angle;
    if (angle > 0.0f && step > angle)
        step = angle;
    // A signed running total, separate from the root's own rotation. A step is never larger than
    // the error, at most 180, so one wrap is enough.
    currentYRotation += step;
    if (currentYRotation > 360.0f)
        currentYRotation -= 360.0f;
    if (currentYRotation < -360.0f)
        currentYRotation += 360.0f;
    root->Rotate(Vector3::Up(), step, Engine::Space::Self);
}

} // namespace Wobbly
