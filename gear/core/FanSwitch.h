#pragma once
// A rocker switch with a plus and a minus pad: standing on a pad tilts the switch towards it and drives
// the fan along its axis (plus pushes it back, minus brings it forward); a pad empty for `resetTime`
// returns the switch to neutral. The server counts the pads and times every tilt; clients tilt, light
// the pad and move the fan from one call. The pads' touch events reach PlusEnter and its companions
// through the level data (as signals).
#include "engine/animation/SignalReceiver.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "gear/core/_CorvidGearBase.h"

#include <memory>

namespace Engine
{
class Material;
class MeshRenderer;
class Transform;
} // namespace Engine

namespace Wobbly
{

class FanSwitch : public _CorvidGearBase, public Engine::SignalReceiver
{
public:
    enum class SwitchState : int32_t
    {
        Minus = -1,
        Normal = 0,
        Plus = 1,
    };

    void InitGearServer() override;
    void InitGearClient() override;
    void ResetGear() override;
    bool OnSignal(std::string_view signalName) override;

    // Server: the pads' entries and exits.
    void PlusEnter();
    void PlusExit();
    void MinusEnter();
    void MinusExit();

    // Server to clients: the applied side (-1, 0, 1).
    void RpcRotate(int32_t multiplier);

    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<Engine::MeshRenderer> minusMesh;
    Engine::Ref<Engine::MeshRenderer> plusMesh;
    std::shared_ptr<Engine::Material> highlightMaterial;
    Engine::Ref<Engine::Transform> fan;
    float moveSpeed = 0.1f;
    float maxDistance = 50.0f;
    float resetTime = 1.0f;
    float CDTime = 0.5f;
    float rotateAngle = 10.0f;
    int32_t minusHC = 0;
    int32_t plusHC = 0;
    SwitchState state = SwitchState::Normal;
    int32_t currentState = 0;
    bool canTrigger = true;
    Engine::RoutineHandle waitToResetCo;
    Engine::RoutineHandle waitToRotateCo;
    Engine::Ref<Engine::MeshRenderer> savedMeshRenderer;
    std::shared_ptr<Engine::Material> savedMaterial;
    float position = 0.0f;
    Engine::Vector3 originalPos;
    Engine::RoutineHandle moveFanCo;

    CORVID_RPC_CLASS(FanSwitch, _CorvidGearBase, CORVID_RPC_SERVER_ONLY(RpcRotate))

private:
    void RecordFan();
    void RestartTilt(int32_t target);
    void RestartReset(int32_t side);
    Engine::Routine WaitToReset(int32_t side);
    Engine::Routine WaitToRotate(int32_t target);
    Engine::Routine MoveFan(int32_t multiplier);

    bool fanRecorded = false;
};

} // namespace Wobbly
