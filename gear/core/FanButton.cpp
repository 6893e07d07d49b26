/*
 * Drives a floor button that sinks in steps while characters stand on it and rises when they
 * leave, each step setting a fan's force. The server counts characters and moves currentDistance
 * in one of two routines, WaitToTrigger down and WaitToReset up, while WaitToCheck watches for an
 * emptied button once sinking ends. Clients receive the depth through RpcSetButton and the force
 * and level through RpcSetForce, and apply them to the scene. A negative index means that no round
 * is reached; otherwise it selects the entry of rounds in force.
 */
#include "gear/core/FanButton.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "framework/audio/GameSoundPlayer.h"
#include "gear/core/FloorGearLinks.h"
#include "gear/core/ForceArea.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/room/wire/Value.h"

#include <algorithm>
#include <cmath>

namespace Wobbly
{
namespace
{
using Corvid::Network::ObjectArray;
using Corvid::Network::Value;
} // namespace

void FanButton::InitGearServer()
{
    Record();
    ApplyForce(0.0f, 0);
}

void FanButton::InitGearClient()
{
    Record();
    ApplyForce(0.0f, 0);
}

// The guard keeps the first values: a second init on a lowered, highlighted button would otherwise
// store that position and material as the original ones.
void FanButton::Record()
{
    if (recorded)
        return;
    recorded = true;
    originalPos = GetTransform()->Position();
    if (Engine::MeshRenderer* mesh = buttonMesh.Get())
        savedMaterial = mesh->GetSharedMaterial();
}

// Records whose object is gone or inactive do not count, so the number can fall to zero without a
// CharacterExit.
int32_t FanButton::CountCharacters() const
{
    int32_t count = 0;
    for (const auto& [key, record] : characters)
    {
        const Engine::SceneObject* object = record.character.Get();
        if (object != nullptr && object->ActiveInHierarchy())
            ++count;
    }
    return count;
}

// The slack of 0.1 at both ends lets the strict comparisons in the routines succeed. With distance
// 0.5 and a LastIndex of 2 the range is -0.1 to 1.1: index 2 needs a depth above 1.0, and going
// back to -1 needs one below 0.
float FanButton::ClampDepth(float depth) const
{
    return Engine::Mathf::Clamp(depth, -0.1f, distance * static_cast<float>(LastIndex()) + 0.1f);
}

void FanButton::Stop(Engine::RoutineHandle& handle)
{
    if (handle.IsRunning())
        handle.Stop();
    handle = {};
}

void FanButton::StartSinking()
{
    Stop(waitToTriggerCo);
    waitToTriggerCo = StartRoutine(WaitToTrigger());
}

void FanButton::StartRising()
{
    Stop(waitToResetCo);
    waitToResetCo = StartRoutine(WaitToReset());
}

void FanButton::CharacterEnter()
{
    if (!isServer() || waitToTriggerCo.IsRunning() || index >= LastIndex())
        return;
    headCount = CountCharacters();
    if (headCount < 1)
        return;
    Stop(waitToResetCo);
    Stop(waitToCheckCo);
    StartSinking();
}

void FanButton::CharacterExit()
{
    if (!isServer() || waitToResetCo.IsRunning() || index < 0)
        return;
    headCount = CountCharacters();
    if (headCount > 0)
        return;
    Stop(waitToTriggerCo);
    Stop(waitToCheckCo);
    StartRising();
}

void FanButton::SendForce()
{
    const float force = index >= 0 ? rounds[static_cast<size_t>(index)] : 0.0f;
    const int32_t level = index >= 0 ? index + 1 : 0;
    if (level > sentLevel)
        Engine::Log::Info("FanButton: " + GetSceneObject()->GetName() + " raised the fan to level " +
                          std::to_string(level));
    sentLevel = level;
    FloorGear::ClientRpc(*this, "RpcSetForce", Value(ObjectArray{{Value(force), Value(level)}}));
}

// Sends at most `rate` depths a second, so every 0.1 s at a rate of 10; the 1e-6 absorbs rounding
// in the time difference. A depth held back stays pending, and the FlushDepth at a routine's end
// sends the resting position.
void FanButton::QueueDepth()
{
    depthPending = true;
    const int32_t rate = std::max(Corvid::Network::CorvidNetwork::SerializationRate(), 1);
    const double now = Engine::Time::TimeSinceStartAsDouble();
    if (now - lastDepthSend + 1e-6 < 1.0 / rate)
        return;
    FlushDepth();
}

void FanButton::FlushDepth()
{
    if (!depthPending)
        return;
    depthPending = false;
    lastDepthSend = Engine::Time::TimeSinceStartAsDouble();
    ++depthCalls;
    FloorGear::ClientRpc(*this, "RpcSetButton", Value(ObjectArray{{Value(currentDistance)}}));
}

Engine::Routine FanButton::WaitToTrigger()
{
    while (index < LastIndex())
    {
        headCount = CountCharacters();
        if (headCount == 0)
            break;
        currentDistance = ClampDepth(currentDistance + Engine::Time::DeltaTime() / CDTime * distance);
        if (currentDistance > distance * static_cast<float>(index + 1))
        {
            ++index;
            SendForce();
        }
        QueueDepth();
        co_yield {};
    }
    FlushDepth();
    // The routine is still executing here, so it clears its own handle before choosing what
    // follows: a rise if the button is empty, otherwise the watch.
    waitToTriggerCo = {};
    if (CountCharacters() == 0 && !waitToResetCo.IsRunning() && index >= 0)
        StartRising();
    else if (!waitToCheckCo.IsRunning() && index >= 0)
        waitToCheckCo = StartRoutine(WaitToCheck());
}

Engine::Routine FanButton::WaitToCheck()
{
    while (true)
    {
        co_await Engine::WaitForSeconds(kWatchInterval);
        // A rise already under way has taken over, and StartRising would stop and restart it.
        if (waitToResetCo.IsRunning())
            break;
        headCount = CountCharacters();
        if (headCount == 0)
        {
            Stop(waitToTriggerCo);
            StartRising();
            break;
        }
    }
    waitToCheckCo = {};
}

Engine::Routine FanButton::WaitToReset()
{
    while (index >= 0 && CountCharacters() == 0)
    {
        currentDistance = ClampDepth(currentDistance - Engine::Time::DeltaTime() / resetTime * distance);
        if (currentDistance < distance * static_cast<float>(index))
        {
            --index;
            SendForce();
        }
        QueueDepth();
        co_yield {};
    }
    FlushDepth();
    waitToResetCo = {};
}

void FanButton::RpcSetButton(float delta)
{
    if (!isClient() || !std::isfinite(delta))
        return;
    // The value is the whole depth below originalPos, not an increment, so a repeated call causes
    // no drift. NaN is turned away above because a clamp made of comparisons does not remove it.
    GetTransform()->SetPosition(originalPos + Engine::Vector3::Down() * ClampDepth(delta));
}

void FanButton::RpcSetForce(float force, int32_t level)
{
    if (!isClient() || !std::isfinite(force))
        return;
    ApplyForce(force, std::clamp(level, 0, static_cast<int32_t>(rounds.size())));
}

void FanButton::ApplyForce(float force, int32_t level)
{
    if (ForceArea* area = forceArea.Get())
    {
        area->SetForce(force);
        area->SetIndex(level);
    }
    // Child i labels level i + 1, so level 2 shows child 1 alone and level 0 hides them all.
    if (Engine::Transform* labels = indexText.Get())
        for (int i = 0; i < labels->ChildCount(); ++i)
            labels->GetChild(i)->GetSceneObject()->SetActive(level == i + 1);
    if (Engine::MeshRenderer* mesh = buttonMesh.Get())
        mesh->SetSharedMaterial(level != 0 ? highlightMaterial : savedMaterial);
    if (level > preIndex)
        GameSoundPlayer::Play(SoundType::Button_Push, GetTransform()->Position());
    preIndex = level;
}

void FanButton::Fields(Engine::FieldVisitor& f)
{
    _CorvidGearBase::Fields(f);
    f.Field("buttonMesh", buttonMesh);
    Engine::MaterialField(f, "highlightMaterial", highlightMaterial);
    f.Field("indexText", indexText);
    f.Field("forceArea", forceArea);
    f.Field("rounds", rounds);
    f.Field("resetTime", resetTime);
    f.Field("CDTime", CDTime);
    f.Field("distance", distance);
}

} // namespace Wobbly
