#pragma once
// The tutorial guide's input: a bot character steered by the tutorial's step script, one straight target
// at a time, with no path finding and no decisions of its own. The script reads back whether the guide
// stands still, faces its target and holds an item. Two trigger volumes of the level act on it directly:
// the jump area keeps it jumping while it is inside, the item area makes it use its item at once. Its
// component is the marker the capture gear counts the guide by. Main thread only.
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "gear/modes/capture/CaptureLinks.h"
#include "match/IAIProvider.h"
#include "player/walker/CharacterKeyboardInput.h"

#include <map>
#include <vector>

namespace Engine
{
class Collider;
class FieldVisitor;
class Transform;
} // namespace Engine

namespace Wobbly
{

class AdvancedWalkerController;
class _ItemBox;

class GuideCharacterInput : public CharacterKeyboardInput, public IGuideCharacterInput
{
public:
    static constexpr float kArrivalDistance = 0.7f;
    static constexpr float kStaticAngle = 0.1f;
    static constexpr float kItemBoxRange = 30.0f;
    static constexpr float kAxisScale = 10.0f;
    static constexpr int kShieldLayer = 14;

    void OnCreated() override;
    void OnBegin() override;
    void OnFrame() override;
    void OnPhysicsStep() override {}

    float GetHorizontalMovementInput() override { return horizontal; }
    float GetVerticalMovementInput() override { return vertical; }

    bool IsStop() const { return !waitToJump && state == NpcState::Stop; }
    // Jump presses so far: a press held for a single long frame can end before a waiter polls the key.
    uint32_t JumpPresses() const { return jumpPresses; }
    void Stop();
    void Go();
    void setCurrentCheckPoint(int n);
    void resetPath(const std::vector<Engine::Vector3>* points);
    // Forgets the item box and walks straight to `position`.
    void ResetTarget(Engine::Vector3 position);
    Engine::Vector3 Target() const { return target; }
    void SetTarget(Engine::Vector3 position) { target = position; }
    void LookAt(Engine::Transform* t);
    void ClearLookAt();
    bool LookAtDone() const { return lastStatic; }
    // One turn step towards the target; true when the step was below 0.1 degrees.
    bool TurnOnceToTarget();
    static bool Approximately(float a, float b) { return (a > b ? a - b : b - a) < 0.1f; }
    void PressJump();
    void JumpStart() override;
    bool HasNextItemBox() const;
    void GoToNearestItemBox();
    void DoJump(float jumpReleaseDelay, bool releaseUntilGrounded);
    void OpenShield();
    // One clamped turn step towards the point; returns the unclamped signed angle (degrees).
    float TurnStepTowards(Engine::Vector3 aim);
    AdvancedWalkerController* Walker() const { return awc; }
    NpcState State() const { return state; }

    void Fields(Engine::FieldVisitor& f);

    AdvancedWalkerController* awc = nullptr;
    float tick = 0.0f;
    float interval = 0.01f;
    NpcState state = NpcState::Stop;
    std::vector<Engine::Vector3> path_waypoints;
    Engine::Vector3 target;
    int currentCheckPoint = 0;
    float shieldMutiplier = 1.5f;
    float horizontal = 0.0f;
    float vertical = 0.0f;
    Engine::RoutineHandle lookAtRoutine;
    float turnSpeed = 15.0f;
    bool lastStatic = false;
    bool waitToJump = false;
    uint32_t jumpPresses = 0;
    Engine::Ref<_ItemBox> itemBox;
    Engine::RoutineHandle keepJumpRoutine;

private:
    // Kept between frames so that the item loops' scans make no allocation.
    std::vector<_ItemBox*> _boxes;
    Engine::Vector3 CurrentPoint() const;
    void CheckArrival();
    Engine::Routine DoLookAt(Engine::Ref<Engine::Transform> t);
    Engine::Routine KeepJump(float jumpReleaseDelay, bool releaseUntilGrounded);
};

// Keeps a guide jumping while it stays inside; the first entry also sends it on to its next road point.
class GuideJumpArea : public Engine::Component
{
public:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void Fields(Engine::FieldVisitor& f);

    float jumpReleaseDelay = 0.5f;
    bool releaseUntilGrounded = true;
    bool triggered = false;
    Engine::RoutineHandle keepJumpRoutine;
    std::map<GuideCharacterInput*, bool> guideStay;
    // Jumps started, for the level's tuning and tests.
    int jumps = 0;

private:
    Engine::Routine KeepJump(Engine::Ref<GuideCharacterInput> guide);
    bool Inside(GuideCharacterInput* guide) const;
};

// Makes a guide use its held item on entry.
class GuideItemArea : public Engine::Component
{
public:
    void OnTriggerEnter(Engine::Collider& other) override;
};

} // namespace Wobbly
