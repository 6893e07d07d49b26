#pragma once
// A pressure button that sinks while characters stand on it and steps its fan's force up through
// `rounds`; released, it rises again and steps the force back down. The server moves the depth and the
// levels; clients place the button and set the fan from two calls. The depth call goes out at most
// once per network send tick, and always with the final depth, so every peer ends where the server is.
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "gear/core/_CorvidGearBase.h"

#include <memory>
#include <vector>

namespace Engine
{
class Material;
class MeshRenderer;
class Transform;
} // namespace Engine

namespace Wobbly
{

class ForceArea;

class FanButton : public _CorvidGearBase
{
public:
    static constexpr float kWatchInterval = 0.1f;

    void InitGearServer() override;
    void InitGearClient() override;
    void CharacterEnter() override;
    void CharacterExit() override;

    // Server to clients.
    void RpcSetForce(float force, int32_t index);
    void RpcSetButton(float delta);

    int32_t CountCharacters() const;
    int32_t LastIndex() const { return static_cast<int32_t>(rounds.size()) - 1; }
    // Server: depth calls sent so far.
    int32_t DepthCallsSent() const { return depthCalls; }

    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<Engine::MeshRenderer> buttonMesh;
    std::shared_ptr<Engine::Material> highlightMaterial;
    Engine::Ref<Engine::Transform> indexText;
    Engine::Ref<ForceArea> forceArea;
    std::vector<float> rounds;
    float resetTime = 1.0f;
    float CDTime = 0.1f;
    float distance = 0.2f;
    int32_t index = -1;
    int32_t headCount = 0;
    Engine::RoutineHandle waitToTriggerCo;
    Engine::RoutineHandle waitToCheckCo;
    Engine::RoutineHandle waitToResetCo;
    Engine::Vector3 originalPos;
    std::shared_ptr<Engine::Material> savedMaterial;
    float currentDistance = 0.0f;
    int32_t preIndex = 0;

    CORVID_RPC_CLASS(FanButton, _CorvidGearBase, CORVID_RPC_SERVER_ONLY(RpcSetForce),
                     CORVID_RPC_SERVER_ONLY(RpcSetButton))

private:
    void Record();
    void ApplyForce(float force, int32_t level);
    void SendForce();
    void StartSinking();
    void StartRising();
    void Stop(Engine::RoutineHandle& handle);
    float ClampDepth(float depth) const;
    // The last level the server sent, for its log line.
    int32_t sentLevel = 0;
    // The depth as it is now: sent when a send tick has passed since the last one, else kept.
    void QueueDepth();
    void FlushDepth();
    Engine::Routine WaitToTrigger();
    Engine::Routine WaitToCheck();
    Engine::Routine WaitToReset();

    bool recorded = false;
    bool depthPending = false;
    double lastDepthSend = -1.0e9;
    int32_t depthCalls = 0;
};

} // namespace Wobbly
