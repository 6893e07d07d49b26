/*
 * Starts a gate's slide `startTime` seconds after the server's game start and tells clients by
 * RPC, so each peer moves its own copy. Slide() takes the first step at once and repeats it by
 * timer; the step itself cancels that timer at the height limit.
 */
#include "gear/core/InitiationDoorOpen.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "gear/core/FloorGearLinks.h"
#include "match/common/GameEventAdapter.h"

#include <algorithm>

namespace Wobbly
{

void InitiationDoorOpen::OnStartServer()
{
    // Zero means not subscribed, so a repeated start adds no second handler.
    if (gameStart == 0)
        gameStart = GameEventAdapter::OnServerGameStart.Add(
            [this] { Invoke("StartDoorOpen", startTime, [this] { StartDoorOpen(); }); });
}

void InitiationDoorOpen::OnDestroyed()
{
    if (gameStart != 0)
        GameEventAdapter::OnServerGameStart.Remove(gameStart);
    gameStart = 0;
    CorvidGearBase::OnDestroyed();
}

void InitiationDoorOpen::StartDoorOpen()
{
    Engine::Log::Info("InitiationDoorOpen: " + GetSceneObject()->GetName() + " opening");
    Slide();
    FloorGear::ClientRpc(*this, "RpcDoorOpen");
}

void InitiationDoorOpen::RpcDoorOpen()
{
    // A host started its slide with the server's.
    if (isClient())
        Slide();
}

void InitiationDoorOpen::Slide()
{
    // A second timer would double the speed.
    if (sliding)
        return;
    sliding = true;
    // A frame of no length would repeat without end.
    stepTime = std::max(Engine::Time::DeltaTime(), 1.0e-3f);
    DoorOpenClient();
    // If the first step already reached the limit, its cancel came before any timer existed, so
    // none may start now.
    if (GetTransform()->Position().y > kGoneHeight)
        InvokeRepeating("DoorOpenClient", stepTime, stepTime, [this] { DoorOpenClient(); });
}

void InitiationDoorOpen::DoorOpenClient()
{
    // With openSpeed 10, a 0.02 s frame moves it 0.2 units.
    GetTransform()->Translate(Engine::Vector3::Forward() * (-openSpeed * Engine::Time::DeltaTime()),
                              Engine::Space::Self);
    if (GetTransform()->Position().y <= kGoneHeight)
        CancelInvoke("DoorOpenClient");
}

void InitiationDoorOpen::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("openSpeed", openSpeed);
    f.Field("startTime", startTime);
}

} // namespace Wobbly
