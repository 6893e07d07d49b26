#pragma once
// The waypoint mover: moves its object along `wayPointList`, one segment at a time, each with its ease
// and, before it, its stay time (`startDelay` before the first segment after Init). It knows nothing of
// the network; the gear that owns it keeps the peers in lockstep:
//   1. On the server the owner sets `isOnServer` (SetIsServer(true)) and listens to `onEndMove`, sending
//      its own remote call with the finished index to the clients (one call per finished segment).
//   2. On clients `isOnServer` stays false: the mover stops at the end of each segment, and the owner
//      calls MoveToNextIf(index) when that call arrives; a late or repeated index is ignored, and an
//      index that arrives while this peer still runs that segment takes effect when the segment ends.
//   3. Both sides call Init at network start and from ResetGear, from the same origin.
// Segments run as tweens updated in the physics step, or, with `useHighSpeedPhysics` (set by the owner
// before Init), as a per-physics-step routine that moves a kinematic body and ends exactly on the
// target. With `useBetterPhysic` kinematic child bodies are carried along as separate bodies.
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "gear/core/TransformStruct.h"
#include "match/common/GameEventAdapter.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Engine
{
class FieldVisitor;
class Rigidbody;
} // namespace Engine

namespace Wobbly
{

class MoveBehaviour : public Engine::Component
{
public:
    // Raised with the waypoint index at a segment's start and end.
    using OnStartMove = GameEvent<int32_t>;
    using OnEndMove = GameEvent<int32_t>;

    // (Re)starts from the current position: the tween is killed, the index goes back before the first
    // waypoint, and the first segment starts (after `startDelay`).
    void Init();
    void SetIsServer(bool onServer) { isOnServer = onServer; }
    void MoveToNext();
    // The client side of the lockstep: the next segment only when the current index is `preIndex`; while
    // this peer still runs that segment, the next one starts when it ends.
    void MoveToNextIf(int32_t preIndex);
    // Progress: in high-speed mode the distance run over the segment's length (0 for a segment of no
    // length); in tween mode half the tween's elapsed fraction, plus 0.5 while moving to waypoint 0.
    float MovePercentage() const;
    void OnPhysciMoveStart();
    void OnPhysciMoveEnd();
    int32_t Index() const { return _index; }

    void OnDestroyed() override;
    void Fields(Engine::FieldVisitor& f);

    // Level data.
    bool isLoop = false;
    MoveMode moveMode = MoveMode::Global;
    float startDelay = 0.0f;
    std::vector<TransformStruct> wayPointList;
    // Run time.
    bool isMoving = false;
    bool useBetterPhysic = false;
    bool useHighSpeedPhysics = false;
    int32_t _index = -1;
    bool isFirstime = true;
    Engine::Vector3 originPos;
    Engine::Vector3 target;
    float dur = 0.0f;
    float delay = 0.0f;
    bool isOnServer = false;
    Engine::Tween tween;
    // Carried bodies and their offsets from the mover (not rotated).
    std::vector<std::pair<Engine::Ref<Engine::Rigidbody>, Engine::Vector3>> rigidBodyUnderControl;
    Engine::Ref<Engine::Rigidbody> parentRigid;
    Engine::Vector3 highSpeedStartPos;
    Engine::Vector3 highSpeedEndPos;
    OnStartMove onStartMove{"MoveBehaviour.onStartMove"};
    OnEndMove onEndMove{"MoveBehaviour.onEndMove"};

private:
    Engine::Routine HighSpeedMove(float wait, Engine::Vector3 destination, float duration);
    Engine::Routine CarryBodies();
    void MoveBodies(Engine::Vector3 position);
    bool SegmentUnderWay() const;

    Engine::RoutineHandle moveRoutine;
    Engine::RoutineHandle carryRoutine;
    // The high-speed body's last move, until a physics step has carried it out.
    bool movePending = false;
    Engine::Vector3 pendingPosition;
    // The server reported the running segment finished: go on when it ends here.
    bool advanceWhenDone = false;
};

} // namespace Wobbly
