#pragma once
// An air stream that pushes the characters standing in it upwards along the stream, weaker towards its
// far end, and holds their ragdolls stiff while inside. Its timing (AirBlowBehaviour) runs on every
// peer from game start; the server tells the others each switch between its halves.
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "gear/core/_CorvidGearBase.h"

namespace Engine
{
class BoxCollider;
}

namespace Wobbly
{

class AirBlowBehaviour;

class AirBlow : public _CorvidGearBase
{
public:
    static constexpr float kForceScale = 1000.0f;

    void InitGearServer() override;
    void InitGearClient() override;
    void SelfEnter(Engine::SceneObject& characterObject) override;
    void SelfStay(Engine::SceneObject& characterObject) override;
    void SelfExit(Engine::SceneObject& characterObject) override;
    void OnDestroyed() override;

    // Server to every peer: the half that begins.
    void RpcSyncAirBlow(bool isOpen);

    // The stream's length: the height of its volume.
    float Height() const;
    // The push on a character `along` units above the base.
    Engine::Vector3 ForceAt(float along) const;

    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<AirBlowBehaviour> Abb;
    Engine::Ref<Engine::BoxCollider> AirPre;
    float Ratio = 0.0f;
    float force = 0.0f;
    float distance = 0.0f;
    Engine::Vector3 dir = Engine::Vector3::Up();
    float sizeY = 0.0f;

    CORVID_RPC_CLASS(AirBlow, _CorvidGearBase, CORVID_RPC_SERVER_ONLY(RpcSyncAirBlow))

private:
    void ServerGameStart();
    void ClientGameStart();
    void Measure(Engine::SceneObject& characterObject);

    uint64_t serverStart = 0;
    uint64_t clientStart = 0;
    int endHandler = 0;
};

} // namespace Wobbly
