#pragma once
// A floor tile that darkens once per occupied cool-down step, trembles, disappears and comes back.
// The server counts the steps and times the disappearance; clients show the shade, the tremble and the
// tile through two calls. The tile's look is the presentation root (one mesh renderer under it); the
// physics root holds its trigger boxes (which detect characters) and solid boxes (which carry them).
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "gear/core/_CorvidGearBase.h"

namespace Engine
{
class Renderer;
}

namespace Wobbly
{

class BrokenFloorSeveral : public _CorvidGearBase
{
public:
    void InitGearServer() override;
    void InitGearClient() override;
    void CharacterEnter() override;

    // Server to clients: the shade of `round` steps out of `brokenTimes`.
    void RpcChangeColorClient(int32_t round);
    // Server to clients (a host applied it itself).
    void RpcSetActiveClient(bool active);
    // Shows or hides the tile on this peer.
    void SetActive(bool active);

    // The characters whose objects exist and are active.
    int32_t CountCharacters() const;
    bool Visible() const;

    void Fields(Engine::FieldVisitor& f);

    float trembleDistance = 0.5f;
    float trembleTime = 0.5f;
    int32_t brokenTimes = 1;
    float CDTime = 1.0f;
    float beforeBrokenTime = 1.0f;
    float resetTime = 30.0f;
    int32_t headCount = 0;
    int32_t alreadyBrokenTimes = 0;
    Engine::Color originalColor = Engine::Color::White();
    Engine::RoutineHandle waitToTriggerCo;
    Engine::Vector3 localScale = Engine::Vector3::One();
    Engine::RoutineHandle doTrembleCo;

    CORVID_RPC_CLASS(BrokenFloorSeveral, _CorvidGearBase, CORVID_RPC(RpcChangeColorClient),
                     CORVID_RPC(RpcSetActiveClient))

private:
    void RecordStart();
    void StepReached();
    Engine::Routine WaitToTrigger();
    Engine::Routine WaitToBreak();
    Engine::Routine DoTremble();
    Engine::Renderer* Mesh() const;

    bool started = false;
};

} // namespace Wobbly
