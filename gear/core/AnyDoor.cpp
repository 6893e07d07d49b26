/*
 * Moves the two leaves of a door between a closed pose, captured in OnCreated, and an open one,
 * and switches the teleport gate along with them. AnyDoor takes the signals and guards the state,
 * while the subclasses supply the motion: Open starts DoOpen as a routine that moves the leaves a
 * little each frame, and OpenNow and CloseNow stop running routines and jump to the end pose. They
 * share isOpen and the opening handle, which Forget clears when a run ends or is cut short. Either
 * leaf may be absent.
 */
#include "gear/core/AnyDoor.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/rendering/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace Wobbly
{

// ---------------- AnyDoor ----------------

void AnyDoor::OnCreated()
{
    // The pose at creation counts as closed, since DoClose returns the leaves to it. The leaves
    // must therefore stand closed when the object is created.
    if (Engine::Transform* left = leftDoor.Get())
    {
        originalPositionLeft = left->LocalPosition();
        originalRotationLeft = left->LocalRotation();
    }
    if (Engine::Transform* right = rightDoor.Get())
    {
        originalPositionRight = right->LocalPosition();
        originalRotationRight = right->LocalRotation();
    }
}

void AnyDoor::OnActivated()
{
    // Brings the gate in line with the door's state each time the object is activated.
    ShowGate(isOpen);
}

bool AnyDoor::OnSignal(std::string_view signalName)
{
    if (signalName == "Open")
        Open();
    else if (signalName == "OpenNow")
        OpenNow();
    else if (signalName == "CloseNow")
        CloseNow();
    else
        return false;
    return true;
}

void AnyDoor::ShowGate(bool shown)
{
    if (Engine::SceneObject* gate = myTeleportGate.Get())
        gate->SetActive(shown);
}

void AnyDoor::Open()
{
    // isOpen alone is not enough here: it stays false between the frames of an opening, and a
    // second call would start a second routine on the same leaves.
    if (isOpen || opening.IsRunning())
        return;
    opening = StartRoutine(DoOpen());
}

void AnyDoor::CloseNow()
{
    // The routine has to stop before the leaves are reset, or its next pass would move them again
    // and could set isOpen after the close.
    StopAllRoutines();
    DoClose();
}

void AnyDoor::Fields(Engine::FieldVisitor& f)
{
    f.Field("myTeleportGate", myTeleportGate);
    f.Field("leftDoor", leftDoor);
    f.Field("rightDoor", rightDoor);
    f.Field("speed", speed);
}

// ---------------- OpenDoor ----------------

namespace
{
// A leaf's local z angle read in (-180, 180].
float SignedZ(const Engine::Transform& leaf)
{
    // Angles past 180 are read as negative turns, so 350 becomes -10. Without this, a leaf that
    // has swung 10 degrees the negative way would measure 350, pass maxAngle and end the swing at
    // once.
    const float z = leaf.LocalEulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
}

void SetZ(Engine::Transform& leaf, Engine::Vector3 from, float z)
{
    leaf.SetLocalEulerAngles({from.x, from.y, z});
}
} // namespace

void OpenDoor::OpenNow()
{
    // A swing still under way would otherwise go on writing angles after the jump.
    StopAllRoutines();
    Forget();
    // The leaves turn opposite ways. With innerOpen false and maxAngle 90, the left one goes to
    // -90 and the right one to +90; with innerOpen true the signs swap. The z angle is set
    // outright, not added to the closed pose's z.
    if (Engine::Transform* left = leftDoor.Get())
        SetZ(*left, originalRotationLeft.EulerAngles(), Sign(true) * maxAngle);
    if (Engine::Transform* right = rightDoor.Get())
        SetZ(*right, originalRotationRight.EulerAngles(), Sign(false) * maxAngle);
    isOpen = true;
    ShowGate(true);
}

Engine::Routine OpenDoor::DoOpen()
{
    Engine::Log::Info("OpenDoor: " + GetSceneObject()->GetName() + " opening");
    ShowGate(true);
    while (true)
    {
        // The leaves are fetched anew on each pass, since one may disappear between two frames.
        Engine::Transform* left = leftDoor.Get();
        Engine::Transform* right = rightDoor.Get();
        if (isOpen || (left == nullptr && right == nullptr))
            break;
        // Assumes the door is done, and any leaf still short of maxAngle takes that back below.
        // The loop therefore ends only when all present leaves have arrived, on the pass after the
        // last move.
        isOpen = true;
        const float dt = Engine::Time::DeltaTime();
        for (auto [leaf, isLeft] : {std::pair{left, true}, std::pair{right, false}})
        {
            if (leaf == nullptr)
                continue;
            // Progress is read back from the leaf itself, without its sign, so the swing continues
            // from wherever the leaf stands. speed is in degrees per second: at 45, a swing from 0
            // to 90 takes about two seconds.
            float angle = std::fabs(SignedZ(*leaf)) + speed * dt;
            if (angle < maxAngle)
                isOpen = false;
            angle = Engine::Mathf::Clamp(angle, 0.0f, maxAngle);
            SetZ(*leaf, leaf->LocalEulerAngles(), Sign(isLeft) * angle);
        }
        co_yield {};
    }
    Forget();
}

void OpenDoor::DoClose()
{
    if (Engine::Transform* left = leftDoor.Get())
        left->SetLocalRotation(originalRotationLeft);
    if (Engine::Transform* right = rightDoor.Get())
        right->SetLocalRotation(originalRotationRight);
    ShowGate(false);
    Forget();
    isOpen = false;
}

void OpenDoor::Fields(Engine::FieldVisitor& f)
{
    AnyDoor::Fields(f);
    f.Field("innerOpen", innerOpen);
    f.Field("maxAngle", maxAngle);
}

// ---------------- SlideDoor ----------------

void SlideDoor::OnBegin()
{
    AnyDoor::OnBegin();
    if (shineMaterial)
        shineMaterial->SetFloat(kGlowProperty, 0.0f);
}

// The two leaves get opposite directions, so a positive distance parts them. The offsets are added
// to local positions: with distance 2 and useY false, the left leaf ends 2 further along local x
// and the right one 2 back.
Engine::Vector3 SlideDoor::Direction(bool left) const
{
    if (useY)
        return left ? Engine::Vector3::Down() : Engine::Vector3::Up();
    return left ? Engine::Vector3::Right() : Engine::Vector3::Left();
}

void SlideDoor::SetGlow(float value)
{
    if (shineMaterial)
        shineMaterial->SetFloat(kGlowProperty, value);
}

void SlideDoor::OpenNow()
{
    // Stops a glow or slide in progress, which would otherwise overwrite the end values set here.
    StopAllRoutines();
    Forget();
    SetGlow(shineMax);
    if (Engine::Transform* left = leftDoor.Get())
        left->SetLocalPosition(originalPositionLeft + Direction(true) * distance);
    if (Engine::Transform* right = rightDoor.Get())
        right->SetLocalPosition(originalPositionRight + Direction(false) * distance);
    isOpen = true;
    ShowGate(true);
}

Engine::Routine SlideDoor::DoOpen()
{
    Engine::Log::Info("SlideDoor: " + GetSceneObject()->GetName() + " opening");
    if (shineMaterial)
    {
        float t = 0.0f;
        while (true)
        {
            t += Engine::Time::DeltaTime();
            // The glow rises in a straight line over one second and must reach shineMax before the
            // leaves move. With shineMax 4 it stands at 2 after half a second; with shineMax 0 the
            // first pass ends the loop without a wait.
            const float value = shineMax * std::min(t, 1.0f);
            SetGlow(value);
            if (value >= shineMax)
                break;
            co_yield {};
        }
    }
    ShowGate(true);
    Engine::Transform* left = leftDoor.Get();
    Engine::Transform* right = rightDoor.Get();
    // Each frame's position is worked out from these start points and the total distance
    // travelled, not from the previous frame's position.
    const Engine::Vector3 leftStart = left != nullptr ? left->LocalPosition() : Engine::Vector3::Zero();
    const Engine::Vector3 rightStart = right != nullptr ? right->LocalPosition() : Engine::Vector3::Zero();
    float travelled = 0.0f;
    while (travelled < distance && (leftDoor || rightDoor))
    {
        travelled += speed * Engine::Time::DeltaTime();
        // Keeps the last step from overshooting: with distance 1, speed 4 and frames of 0.1 s, the
        // leaves stand at 0.4, 0.8 and then 1.0 instead of 1.2. The loop needs a speed above zero
        // to finish.
        const float c = Engine::Mathf::Clamp(travelled, 0.0f, distance);
        if (Engine::Transform* l = leftDoor.Get())
            l->SetLocalPosition(leftStart + Direction(true) * c);
        if (Engine::Transform* r = rightDoor.Get())
            r->SetLocalPosition(rightStart + Direction(false) * c);
        co_yield {};
    }
    Forget();
    isOpen = true;
}

void SlideDoor::DoClose()
{
    SetGlow(shineMax);
    if (Engine::Transform* left = leftDoor.Get())
        left->SetLocalPosition(originalPositionLeft);
    if (Engine::Transform* right = rightDoor.Get())
        right->SetLocalPosition(originalPositionRight);
    ShowGate(false);
    Forget();
    isOpen = false;
}

void SlideDoor::Fields(Engine::FieldVisitor& f)
{
    AnyDoor::Fields(f);
    f.Field("distance", distance);
    f.Field("useY", useY);
    Engine::MaterialField(f, "shineMaterial", shineMaterial);
    f.Field("shineMax", shineMax);
    f.Field("shineTime", shineTime);
}

} // namespace Wobbly
