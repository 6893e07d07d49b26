#pragma once
// A floor lever with a minus pad and a plus pad and a group of trap panels per side. The server counts
// the characters on each pad, tilts the lever toward the occupied pad once its cool-down allows, opens
// that side's panels a moment later and closes the other side's; after the last character left, the
// lever returns to the middle and every panel closes. Clients show the tilt, the highlighted pad and
// the warning colour from two calls. Pad trigger events, bound in level data, call the four Trigger...
// entry points; on a peer that is not the server they become commands, which the server takes only
// from the lever view's owner. Level events reach the entry points by name (a pad's TriggerComponent
// naming the lever and "TriggerMinusEnter", for example).
#include "engine/animation/SignalReceiver.h"
#include "engine/rendering/Material.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "gear/core/_CorvidGearBase.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{
class FieldVisitor;
class MeshRenderer;
class SceneObject;
} // namespace Engine

namespace Wobbly
{

class Trap_Rectangle;

class DoorSwitch : public _CorvidGearBase, public Engine::SignalReceiver
{
public:
    enum class SwitchState : int32_t
    {
        Minus = -1,
        Normal = 0,
        Plus = 1,
    };

    void OnStartServer() override;
    void OnStartClient() override;
    void Init();

    void TriggerMinusEnter();
    void TriggerMinusExit();
    void TriggerPlusEnter();
    void TriggerPlusExit();
    bool OnSignal(std::string_view signalName) override;

    // Server.
    void MinusEnter();
    void MinusExit();
    void PlusEnter();
    void PlusExit();
    void CmdMinusEnterCommand() { MinusEnter(); }
    void CmdMinusExitCommand() { MinusExit(); }
    void CmdPlusEnterCommand() { PlusEnter(); }
    void CmdPlusExitCommand() { PlusExit(); }
    void DoRotate(int32_t multiplier);
    void RotateTrap();
    void ChangeWarningState(bool isPlus, bool enable);

    // Every peer.
    void Rotate(int32_t multiplier);
    void Warning(bool isPlus, bool enable);
    void RpcRotateClient(int32_t multiplier);
    void RpcWarningClient(bool isPlus, bool enable);

    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<Engine::MeshRenderer> minusMesh;
    Engine::Ref<Engine::MeshRenderer> plusMesh;
    std::shared_ptr<Engine::Material> highlightMaterial;
    std::shared_ptr<Engine::Material> warningMaterial;
    Engine::Ref<Engine::SceneObject> minusGroup;
    Engine::Ref<Engine::SceneObject> plusGroup;
    float resetTime = 1.0f;
    float CDTime = 0.5f;
    float doorDelay = 0.2f;
    float rotateAngle = 10.0f;
    std::shared_ptr<Engine::Material> minusMaterial;
    std::shared_ptr<Engine::Material> plusMaterial;
    bool minusOpen = false;
    bool plusOpen = false;
    int32_t minusHC = 0;
    int32_t plusHC = 0;
    SwitchState state = SwitchState::Normal;
    int32_t currentState = 0;
    bool canTrigger = true;
    Engine::RoutineHandle waitToResetCo;
    Engine::RoutineHandle waitToRotateCo;
    Engine::RoutineHandle waitToTrap;
    std::vector<Trap_Rectangle*> minusTraps;
    std::vector<Trap_Rectangle*> plusTraps;
    Engine::Ref<Engine::MeshRenderer> savedMeshRenderer;
    std::shared_ptr<Engine::Material> savedMaterial;

    CORVID_RPC_CLASS(DoorSwitch, _CorvidGearBase, CORVID_RPC(CmdMinusEnterCommand),
                     CORVID_RPC(CmdMinusExitCommand), CORVID_RPC(CmdPlusEnterCommand),
                     CORVID_RPC(CmdPlusExitCommand), CORVID_RPC(RpcRotateClient),
                     CORVID_RPC(RpcWarningClient))

private:
    void Enter(SwitchState side);
    void Exit(SwitchState side);
    void RpcRotate(int32_t multiplier);
    void RpcWarning(bool isPlus, bool enable);
    void StepPanels(std::vector<Trap_Rectangle*>& panels, bool otherState);
    Engine::Routine WaitToReset(SwitchState side);
    Engine::Routine ResumeTrigger();
    Engine::Routine WaitToRotate(int32_t multiplier);
    Engine::Routine WaitToRotateTrap(int32_t multiplier);
};

} // namespace Wobbly
