/*
 * Drives the trap as two cooperating state machines on the server. The controller's OnFrame counts
 * open and closed time, picks door pairs and hands them to the mask through SetRotateAngle; the
 * mask's UpdateGearOrientation then spins through timed phases and calls back OpenNewDoor, which
 * starts the doors and releases the controller for another pick. Clients receive the pick by RPC,
 * colour it in UpdateGearPresentation and clear it when the resume RPC arrives. Door indices are
 * shared between both sides, so the controller's door list and the mask's renderer list must have
 * the same order.
 */
#include "gear/core/SectorTrap.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"
#include "framework/audio/GameSoundPlayer.h"
#include "gear/core/TrapDoors.h"
#include "player/character/CharacterArgs.h"

#include <algorithm>
#include <cmath>

namespace Wobbly
{

// ---------------- controller ----------------

void Trap_SectorController::OnStartServer()
{
    if (collected)
        return;
    // Set before the parent check, so the siblings are gathered at most once.
    collected = true;
    trapDoorList.clear();
    Engine::Transform* parent = GetTransform()->GetParent();
    if (parent == nullptr)
        return;
    for (Engine::Transform* child : parent->Children())
        if (Trap_Sector* door = child->GetSceneObject()->GetComponent<Trap_Sector>())
            trapDoorList.emplace_back(door);
}

int32_t Trap_SectorController::GetDoorIndex(int32_t index) const
{
    const int32_t count = static_cast<int32_t>(trapDoorList.size());
    if (count == 0)
        return 0;
    // The remainder keeps the sign of a negative index, hence the correction below: with 12 doors,
    // -2 becomes 10. An empty list yields 0, which is not a valid index, so OpenNewDoor still
    // checks the range.
    index %= count;
    if (index < 0)
        index += count;
    return index;
}

int32_t Trap_SectorController::MaxPairs() const
{
    const int32_t pairs = static_cast<int32_t>(trapDoorList.size()) / 2;
    if (pairs <= 0)
        return 0;
    // Every second pair can be used: 12 doors make 6 pairs and allow 3, 10 doors make 5 pairs and
    // allow 2. A lone pair has no neighbour, so the result is raised to 1.
    return std::max(1, pairs / 2);
}

bool Trap_SectorController::Allowed(const std::vector<int32_t>& chosen, int32_t draw) const
{
    // Picks are the even door of a pair. With 12 doors and 0 already chosen, 10, 0 and 2 are
    // refused while 4, 6 and 8 remain; entries still at -1 are ignored.
    if (draw % 2 != 0)
        return false;
    for (int32_t entry : chosen)
        if (entry >= 0 &&
            (draw == entry || draw == GetDoorIndex(entry - 2) || draw == GetDoorIndex(entry + 2)))
            return false;
    return true;
}

std::vector<int32_t> Trap_SectorController::GetRandomDoorId()
{
    int32_t count = 2;
    if (!groupOpenList.empty())
    {
        // Keeps the index valid whatever value the public field holds; the list is known to be
        // non-empty here. Successive picks cycle through the listed counts.
        groupOpenId = std::clamp(groupOpenId, 0, static_cast<int32_t>(groupOpenList.size()) - 1);
        count = groupOpenList[static_cast<size_t>(groupOpenId)];
        groupOpenId = (groupOpenId + 1) % static_cast<int32_t>(groupOpenList.size());
    }
    const int32_t most = MaxPairs();
    if (count > most)
    {
        Engine::Log::Warning("Trap_SectorController: " + std::to_string(count) +
                             " pairs asked, the ring allows " + std::to_string(most));
        count = most;
    }
    count = std::max(count, 0);
    // -1 marks an unfilled entry. With no doors the count is 0, so the loop below never draws from
    // an empty range.
    std::vector<int32_t> chosen(static_cast<size_t>(count), -1);
    const int32_t doors = static_cast<int32_t>(trapDoorList.size());
    for (int32_t& entry : chosen)
    {
        for (int32_t draw = 0; draw < kMaxDraws && entry < 0; ++draw)
        {
            const int32_t value = Engine::Random::Range(0, doors - 1);
            if (Allowed(chosen, value))
                entry = value;
        }
        if (entry >= 0)
            continue;
        // The draws ran into a corner (or ran out): every second pair from the first pick, which always
        // fits a count within the cap.
        const int32_t base = chosen.front() >= 0 ? chosen.front() : 0;
        // With 12 doors and three pairs, draws of 0 and 6 block all remaining even doors. Starting
        // again from 0 gives 0, 4 and 8, replacing the earlier second pick as well.
        for (size_t k = 0; k < chosen.size(); ++k)
            chosen[k] = GetDoorIndex(base + 4 * static_cast<int32_t>(k));
        break;
    }
    return chosen;
}

void Trap_SectorController::OnFrame()
{
    if (!isServer())
        return;
    const float deltaTime = Engine::Time::DeltaTime();
    if (startTime <= startDelay)
    {
        startTime += deltaTime;
        // Presetting the closed time makes the first pick happen on the first frame after the
        // delay instead of after another closed period.
        closeTime = doorStayCloseDuration;
        return;
    }
    if (isOpen)
    {
        openTime += deltaTime;
        if (openTime >= doorStayOpenDuration)
        {
            isOpen = false;
            closeTime = 0.0f;
        }
        return;
    }
    closeTime += deltaTime;
    if (closeTime < doorStayCloseDuration)
        return;
    // While the mask is still spinning, the open and closed timers keep cycling but no new pick is
    // made, so the list the mask will open stays unchanged.
    if (!waitForDoorOpen)
    {
        doorToOpenList = GetRandomDoorId();
        if (Trap_SectorMask* mask = trapMask.Get())
            mask->SetRotateAngle(doorToOpenList, 360.0f);
        waitForDoorOpen = true;
    }
    isOpen = true;
    openTime = 0.0f;
}

void Trap_SectorController::OpenNewDoor()
{
    for (int32_t first : doorToOpenList)
        for (int32_t index : {GetDoorIndex(first), GetDoorIndex(first + 1)})
        {
            if (index >= static_cast<int32_t>(trapDoorList.size()))
                continue;
            if (Trap_Sector* door = trapDoorList[static_cast<size_t>(index)].Get())
            {
                door->StartGear();
                door->ClientRpc("RpcStartGear");
            }
        }
    Engine::Log::Info("Trap_SectorController: " + GetSceneObject()->GetName() + " opened " +
                      std::to_string(doorToOpenList.size()) + " door pairs");
    // Allows the next pick, and the open time restarts now so that the spin does not count towards
    // it.
    waitForDoorOpen = false;
    isOpen = true;
    openTime = 0.0f;
}

void Trap_SectorController::Fields(Engine::FieldVisitor& f)
{
    f.Field("startDelay", startDelay);
    f.Field("doorStayOpenDuration", doorStayOpenDuration);
    f.Field("doorStayCloseDuration", doorStayCloseDuration);
    f.Field("groupOpenList", groupOpenList);
    f.Field("trapMask", trapMask);
}

// ---------------- mask ----------------

void Trap_SectorMask::InitGearServer()
{
    // Degrees per second gained each second: 360 over 2 seconds gives 180. A zero duration avoids
    // the division and gives no acceleration.
    speedIncrease = speedUpRotateTime > 0.0f ? maxRotateAngleSpeed / speedUpRotateTime : 0.0f;
}

void Trap_SectorMask::InitGearClient()
{
    trapDoors.clear();
    if (!PR_root)
        return;
    // A child without a renderer still takes a slot, so later children keep their door index.
    for (Engine::Transform* child : PR_root->GetTransform()->Children())
        trapDoors.emplace_back(child->GetSceneObject()->GetComponent<Engine::Renderer>());
    // A pair is coloured together: both doors share the even door's own material.
    for (size_t i = 0; i < trapDoors.size(); i += 2)
    {
        Engine::Renderer* even = trapDoors[i].Get();
        if (even == nullptr)
            continue;
        std::shared_ptr<Engine::Material> own = even->GetMaterial();
        if (i + 1 < trapDoors.size())
            if (Engine::Renderer* odd = trapDoors[i + 1].Get())
                odd->SetMaterial(own);
    }
}

void Trap_SectorMask::SetRotateAngle(const std::vector<int32_t>& doorIdList, float newAngle)
{
    maxRotateAngleSpeed = newAngle;
    timer = 0.0f;
    // Integer division rounds down to a multiple of 60: 137 becomes 2, then 120.
    curAngle = static_cast<float>(Engine::Random::Range(0, 360) / 60 * 60);
    ApplyYaw();
    Stop = false;
    RotateEnd = false;
    openDoorList = doorIdList;
    // The outer array is the argument list, so the door list travels as one argument.
    ClientRpc("RpcUpdateTrapDoorColor",
              Corvid::Network::Value(Corvid::Network::ObjectArray{{Corvid::Network::Value(doorIdList)}}));
}

void Trap_SectorMask::ApplyYaw()
{
    if (PY_root)
        PY_root->GetTransform()->SetRotation(Engine::Quaternion::Euler(0.0f, curAngle, 0.0f));
}

void Trap_SectorMask::UpdateGearOrientation(float deltaTime)
{
    if (Stop)
        return;
    if (RotateEnd)
    {
        if (timer < stopTime)
        {
            timer += deltaTime;
            return;
        }
        ClientRpc("RpcResumeTrapState");
        Stop = true;
        if (Trap_SectorController* owner = controller.Get())
            owner->OpenNewDoor();
        return;
    }
    // Phases are chosen by the time before this frame. With a delay of 1, speed-up of 2 and steady
    // time of 3, the mask waits until 1, accelerates until 3, holds its speed until 6 and then
    // slows down.
    const float phase = timer;
    timer += deltaTime;
    if (phase < rotateDelay)
        return;
    if (phase < rotateDelay + speedUpRotateTime)
    {
        rotationSpeed += speedIncrease * deltaTime;
        curAngle = std::fmod(curAngle + rotationSpeed * deltaTime, 360.0f);
        ApplyYaw();
        return;
    }
    if (phase < rotateDelay + speedUpRotateTime + normalRotateTime)
    {
        curAngle = std::fmod(curAngle + rotationSpeed * deltaTime, 360.0f);
        ApplyYaw();
        // Rewritten on each steady frame, so the slowdown uses the last angle. At 100 degrees with
        // a slowdown time of 4, the reduction is 280 / 4 = 70, of which half is applied per
        // second.
        maxAngle = curAngle + 180.0f;
        speedReduction = slowDownRotateTime > 0.0f ? maxAngle / slowDownRotateTime : maxAngle;
        return;
    }
    // The lower bound keeps the mask turning until it reaches yaw 0, however long that takes.
    rotationSpeed = std::max(rotationSpeed - 0.5f * speedReduction * deltaTime, minimumRotateSpeed);
    const float step = rotationSpeed * deltaTime;
    // Stops only when slow and within one step of 0. At speed 30 and 0.02 seconds the step is 0.6,
    // so 359.8 wraps to 0.4 and the next call ends the spin. The random starting angle therefore
    // does not change where it stops.
    if (rotationSpeed < 4.0f * minimumRotateSpeed && std::fabs(curAngle) <= step)
    {
        rotationSpeed = minimumRotateSpeed;
        RotateEnd = true;
        timer = 0.0f;
        return;
    }
    curAngle = std::fmod(curAngle + step, 360.0f);
    ApplyYaw();
}

void Trap_SectorMask::ResetColors()
{
    if (trapDoors.size() < 3)
        return;
    // Only even doors are visited, because each pair shares one material.
    for (size_t i = 0; i < trapDoors.size(); i += 2)
        if (Engine::Renderer* door = trapDoors[i].Get())
            if (std::shared_ptr<Engine::Material> material = door->GetMaterial())
                material->SetColor(kColorProperty, Engine::Color(1.0f, 0.0f, 0.0f, 0.0f));
}

void Trap_SectorMask::RpcUpdateTrapDoorColor(const std::vector<int32_t>& list)
{
    if (isServerOnly())
        return;
    ResetColors();
    openDoorList = list;
    // Remembers the yaw at the time of the pick, from which UpdateGearPresentation measures the
    // turn before showing the colours.
    if (PY_root)
        lastPY_root = PY_root->GetTransform()->Rotation();
    newDoorColorChanged = true;
}

void Trap_SectorMask::RpcResumeTrapState()
{
    if (isServerOnly())
        return;
    ResetColors();
    GameSoundPlayer::Play(SoundType::Trap, GetTransform()->Position());
}

void Trap_SectorMask::UpdateGearPresentation(float)
{
    if (!PY_root)
        return;
    const Engine::Quaternion physics = PY_root->GetTransform()->Rotation();
    // The difference is taken across the wrap: from 350 to 45 counts as 55 degrees, which passes
    // the threshold of 50.
    if (newDoorColorChanged && std::fabs(Engine::Mathf::DeltaAngle(
                                   lastPY_root.EulerAngles().y, physics.EulerAngles().y)) > kShowAfterDegrees)
    {
        newDoorColorChanged = false;
        shouldUpdateDoorColor = true;
    }
    if (shouldUpdateDoorColor)
    {
        shouldUpdateDoorColor = false;
        for (int32_t index : openDoorList)
        {
            // Indices the server sent outside the renderer list are not coloured.
            if (index < 0 || index >= static_cast<int32_t>(trapDoors.size()))
                continue;
            if (Engine::Renderer* door = trapDoors[static_cast<size_t>(index)].Get())
                if (std::shared_ptr<Engine::Material> material = door->GetMaterial())
                    material->SetColor(kColorProperty, Engine::Color(1.0f, 0.0f, 0.0f, 0.5f));
        }
    }
    // With one object serving as both roots there is nothing to copy.
    if (PR_root && PR_root != PY_root)
        PR_root->GetTransform()->SetRotation(physics);
}

void Trap_SectorMask::Fields(Engine::FieldVisitor& f)
{
    f.Field("controller", controller);
    f.Field("maxRotateAngleSpeed", maxRotateAngleSpeed);
    f.Field("minimumRotateSpeed", minimumRotateSpeed);
    f.Field("rotateDelay", rotateDelay);
    f.Field("speedUpRotateTime", speedUpRotateTime);
    f.Field("normalRotateTime", normalRotateTime);
    f.Field("slowDownRotateTime", slowDownRotateTime);
    f.Field("stopTime", stopTime);
    CorvidGearBase::Fields(f);
}

} // namespace Wobbly
