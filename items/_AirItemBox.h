#pragma once
// A box that flies in along waypoints (server and clients move segment by segment in lockstep: the
// server announces each finished segment), spins once it has arrived, serves every touching character
// once and dissolves: after `startDissipation` its material's "_Dissolve" falls from 1 below 0 over
// `dissipationTime`, and the server then destroys it.
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"
#include "gear/core/_CorvidGearBase.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class Material;
class MeshRenderer;
} // namespace Engine

namespace Wobbly
{

class MoveBehaviour;
class RotateBehaviour;

class _AirItemBox : public _CorvidGearBase
{
public:
    struct WayPoint
    {
        Engine::Vector3 position;
        Engine::Ease ease = Engine::Ease::Unset;
        float stayTime = 0.0f;
        float moveDuration = 0.0f;
        void Fields(Engine::FieldVisitor& f);
    };
    static constexpr float kDissolveStep = 0.1f;

    _AirItemBox();
    ~_AirItemBox() override;

    void InitGearServer() override;
    void InitGearClient() override;
    void CharacterEnter() override;
    void TriggerStay(Engine::Collider& collider) override;
    void OnDestroyed() override;

    void DisableItemBox();
    void ShowItemBox(bool show);
    void StartRotate(int32_t index);
    void ShowEffect(int32_t index);
    void SyncBorderPos(int32_t preIndex);
    void RpcDisableItemBoxClient();
    void RpcSyncStatusClient(int32_t preIndex);
    bool IsEnabled() const { return enablePRroot; }
    float DissipationValue() const { return dissipationValue; }

    void Fields(Engine::FieldVisitor& f);

    float interval = 3.0f;
    bool selfControlled = true;
    bool justEnable = false;
    bool isChosen = false;
    Engine::Ref<Engine::Component> gravitationArea;
    std::vector<WayPoint> wayPointList;
    Engine::Ref<MoveBehaviour> moveBehaviour;
    Engine::Ref<RotateBehaviour> rotateBehaviour;
    bool isStart = false;
    std::string FallDownEffect;
    int32_t effectShowIndex = 0;
    Engine::Vector3 EffectPos;
    float startDissipation = 0.0f;
    float dissipationTime = 1.0f;
    float dissipationValue = 1.0f;
    Engine::Ref<Engine::MeshRenderer> tmpMeshRender;
    std::shared_ptr<Engine::Material> tmpMaterial;

    CORVID_RPC_CLASS(_AirItemBox, _CorvidGearBase, CORVID_RPC(RpcDisableItemBoxClient),
                     CORVID_RPC(RpcSyncStatusClient))

private:
    // Takes the mover on the physics root and gives it the flight; false without one.
    bool SetUpFlight();
    Engine::Routine Dissolve();
    void Unlisten();

    uint64_t endRotateListener = 0;
    uint64_t endSyncListener = 0;
    uint64_t startEffectListener = 0;
    bool handedOut = false;
};

} // namespace Wobbly
