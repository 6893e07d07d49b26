#pragma once
// The rotation mover: turns its object through `wayPointList` (Euler offsets in degrees, each relative
// to the angles at the step's start), world rotation (Revolution) or local rotation (SelfRotation),
// along the shortest path, in the per-frame update. In Timer mode steps chain by themselves after each
// stay time, where `isOnServer` lets them chain; in Trigger mode each step is started from outside
// (MoveToNext) without delay. Owners write Index before MoveToNext to put a client on the server's step.
// `onStartRotate` and `onEndRotate` receive preIndex. With `useBetterPhysic` (set by the owner before
// Init) child bodies are turned along as separate bodies.
#include "engine/math/Quaternion.h"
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

class RotateBehaviour : public Engine::Component
{
public:
    enum class TriggerMode : int32_t
    {
        Timer = 0,
        Trigger = 1,
    };
    enum class RotateMode : int32_t
    {
        Revolution = 0,
        SelfRotation = 1,
    };
    using OnStartRotate = GameEvent<int32_t>;
    using OnEndRotate = GameEvent<int32_t>;

    void OnBegin() override;
    void OnDestroyed() override;

    void Init();
    void MoveToNext();
    int32_t Index() const { return _index; }
    // At or past the end the value becomes 0 when looping.
    void SetIndex(int32_t value);
    // The step before the current one (the last step while on the first).
    int32_t preIndex() const;
    void SetIsServer(bool onServer) { isOnServer = onServer; }

    void Fields(Engine::FieldVisitor& f);

    // Level data.
    TriggerMode mode = TriggerMode::Timer;
    bool isLoop = false;
    float startDelay = 0.0f;
    std::vector<TransformStruct> wayPointList;
    RotateMode rotateMode = RotateMode::Revolution;
    // Set by the owner.
    bool useBetterPhysic = false;
    // Run time.
    bool isOnServer = true;
    Engine::Tween tween;
    int32_t _index = -1;
    bool isFirstime = true;
    TransformStruct wpt;
    Engine::Vector3 target;
    float dur = 0.0f;
    float delay = 0.0f;
    // Carried bodies with their local rotations at Init.
    std::vector<std::pair<Engine::Ref<Engine::Rigidbody>, Engine::Quaternion>> rigidBodyUnderControl;
    OnStartRotate onStartRotate{"RotateBehaviour.onStartRotate"};
    OnEndRotate onEndRotate{"RotateBehaviour.onEndRotate"};

private:
    void OnStepEnd();
    Engine::Routine TurnBodies();

    Engine::RoutineHandle carryRoutine;
};

} // namespace Wobbly
