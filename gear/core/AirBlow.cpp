#include "gear/core/AirBlow.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "gear/core/AirBlowBehaviour.h"
#include "gear/core/FloorGearLinks.h"
#include "match/common/GameEventAdapter.h"
#include "net/room/wire/Value.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{

void AirBlow::InitGearServer()
{
    if (serverStart == 0)
        serverStart = GameEventAdapter::OnServerGameStart.Add([this] { ServerGameStart(); });
}

void AirBlow::InitGearClient()
{
    if (clientStart == 0)
        clientStart = GameEventAdapter::OnClientGameStart.Add([this] { ClientGameStart(); });
}

void AirBlow::ServerGameStart()
{
    AirBlowBehaviour* timing = Abb.Get();
    if (timing == nullptr)
        return;
    if (endHandler == 0)
        endHandler = timing->AddOnEnd(
            [this](bool open)
            {
                // The half that begins with the stream at full strength.
                if (open)
                    Engine::Log::Info("AirBlow: " + GetSceneObject()->GetName() + " blew");
                FloorGear::ClientRpc(
                    *this, "RpcSyncAirBlow",
                    Corvid::Network::Value(Corvid::Network::ObjectArray{{Corvid::Network::Value(open)}}));
            });
    timing->Init();
    timing->SetInServer(true);
}

void AirBlow::ClientGameStart()
{
    if (AirBlowBehaviour* timing = Abb.Get())
        timing->Init();
}

void AirBlow::OnDestroyed()
{
    if (serverStart != 0)
        GameEventAdapter::OnServerGameStart.Remove(serverStart);
    if (clientStart != 0)
        GameEventAdapter::OnClientGameStart.Remove(clientStart);
    serverStart = clientStart = 0;
    if (AirBlowBehaviour* timing = Abb.Get(); timing != nullptr && endHandler != 0)
        timing->RemoveOnEnd(endHandler);
    endHandler = 0;
    _CorvidGearBase::OnDestroyed();
}

void AirBlow::RpcSyncAirBlow(bool isOpen)
{
    if (AirBlowBehaviour* timing = Abb.Get())
    {
        timing->isOpen = isOpen;
        timing->timer = 0.0f;
    }
}

float AirBlow::Height() const
{
    const Engine::BoxCollider* volume = AirPre.Get();
    if (volume == nullptr)
        return 0.0f;
    return volume->Size().y * volume->GetTransform()->LossyScale().y;
}

void AirBlow::Measure(Engine::SceneObject& characterObject)
{
    dir = GetTransform()->Up().Normalized();
    distance =
        Engine::Vector3::Dot(characterObject.GetTransform()->Position() - GetTransform()->Position(), dir);
}

Engine::Vector3 AirBlow::ForceAt(float along) const
{
    const float h = Height();
    // A stream without length pushes nobody.
    if (!(h > 0.0f))
        return Engine::Vector3::Zero();
    const float strength = Abb ? Abb->force : 0.0f;
    return dir * (strength * kForceScale * (h - along) / h);
}

void AirBlow::SelfEnter(Engine::SceneObject& characterObject)
{
    Measure(characterObject);
    sizeY = Height();
}

void AirBlow::SelfStay(Engine::SceneObject& characterObject)
{
    AdvancedWalkerController* walker = characterObject.GetComponent<AdvancedWalkerController>();
    if (walker == nullptr)
        return;
    Measure(characterObject);
    walker->addForceUseMass(ForceAt(distance));
    walker->RestoreRagdoll = false;
    walker->DisableRagdoll(true);
}

void AirBlow::SelfExit(Engine::SceneObject& characterObject)
{
    AdvancedWalkerController* walker = characterObject.GetComponent<AdvancedWalkerController>();
    if (walker == nullptr)
        return;
    walker->RestoreRagdoll = true;
    walker->EnableRagdoll();
}

void AirBlow::Fields(Engine::FieldVisitor& f)
{
    _CorvidGearBase::Fields(f);
    f.Field("Abb", Abb);
    f.Field("AirPre", AirPre);
    f.Field("Ratio", Ratio);
    f.Field("force", force);
}

} // namespace Wobbly
