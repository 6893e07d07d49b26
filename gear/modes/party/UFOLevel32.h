#pragma once
// The decoration that hovers above each racer of the red-light level and answers the doll's turns: it
// flashes its mesh's emission while the doll looks away (yellow), spins fast under red light and slowly
// otherwise. The server binds it to its character on every phone ("RpcInit"); only phones show it.
// No synchronised fields. Main thread only.
#include "engine/math/Color.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Sequence.h"
#include "gear/modes/RedLightParts.h"
#include "match/common/GameEventAdapter.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"

#include <cstdint>
#include <memory>

namespace Engine
{
class FieldVisitor;
class Material;
class MeshRenderer;
class SceneObject;
} // namespace Engine

namespace Wobbly
{

class UFOLevel32 : public Corvid::Network::NetworkBehaviorAdapter, public IUFOCompanion
{
public:
    static constexpr const char* EmissionColor = "_EmissionColor";

    void OnStartInit() override;
    void OnFrame() override;
    void OnDestroyed() override;

    void Init(int32_t viewId) override;
    void RpcInit(int32_t viewId);
    // Client: the doll's turn handler.
    void AnimationClipChange(int32_t index);

    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<Engine::SceneObject> ownerGO;
    float upPos = 2.0f;
    Engine::Ref<Engine::MeshRenderer> _targetMesh;
    std::shared_ptr<Engine::Material> _mat;
    Engine::Sequence _colorSeq;
    bool _enableRotate = false;
    float _rotateSpeed_red = 100.0f;
    float _rotateSpeed_other = 25.0f;
    float _yellow_AniTime1 = 0.15f;
    float _yellow_AniTime2 = 0.05f;
    Engine::Color _startColor{0.7f, 0.7f, 0.7f, 1.0f};
    Engine::Color _endColor{1.9f, 1.9f, 1.9f, 1.9f};
    float _rotateSpeed = 25.0f;

    CORVID_RPC_CLASS(UFOLevel32, NetworkBehaviorAdapter, CORVID_RPC_SERVER_ONLY(RpcInit))

private:
    GameEvent<int32_t>::Subscription _lightChange = 0;
};

} // namespace Wobbly
