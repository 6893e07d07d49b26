#pragma once
// The input of a bot's walker on the battle server: it turns a goal (wander, follow a path of
// waypoints, chase a point) into the two movement axes, the jump key and the attack key that the walker
// polls. Level flows, hint volumes, behaviour-tree tasks and the per-mode inputs steer it through its
// state and public fields; per-mode and per-level inputs derive from it. The bot set-up adds it on the
// server only.
//
// Per frame it allocates nothing and logs nothing: the path, the navigation path and the corner list
// are kept and refilled.
#include "bots/BotEnums.h"
#include "engine/animation/WaypointPath.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "player/walker/CharacterKeyboardInput.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine
{
class Collider;
class FieldVisitor;
class NavMeshPath;
class Rigidbody;
class Transform;
} // namespace Engine

namespace Wobbly
{

class AdvancedWalkerController;
class AIConfigData;
class IAiTriggerSensor;
class PlayerBase;

class NpcCharacterInput : public CharacterKeyboardInput
{
public:
    using Waypoint = Engine::WaypointPath::Waypoint;

    // A wander choice is made this often (seconds of steering steps).
    static constexpr float RandomMoveTimerLimit = 3.0f;
    // Length of a wander step.
    static constexpr float MaxDistance = 10.0f;
    // Direction vectors are scaled by this before they become axes, past the walker's run threshold.
    static constexpr float kAxisScale = 10.0f;
    // Search radius of the navigation-mesh points of a path.
    static constexpr float kNavSearchRadius = 10.0f;
    // The wander routine's period.
    static constexpr float kWanderProbeInterval = 0.2f;
    // A character below this vertical speed is falling fast.
    static constexpr float kFallingSpeed = -5.0f;

    NpcCharacterInput();
    ~NpcCharacterInput() override;

    // ---------------- read by the walker ----------------
    // 0 while `stop`; the joystick's value while `debug`; else the steering axis (see the .cpp).
    float GetHorizontalMovementInput() override;
    float GetVerticalMovementInput() override;
    // A one-shot press: returns the press and clears it.
    bool IsJumpKeyPressed() override;
    bool IsAttackKeyPressing() override { return true; }

    // ---------------- component hooks ----------------
    void OnBegin() override;
    // The per-frame step (steering every `interval`).
    void OnFrame() override;

    // ---------------- virtual steps of derived inputs ----------------
    // Run once when the component starts.
    virtual void Start();
    virtual float CheckDistance() const;
    virtual void SetCheckDistance(float distance);
    // Advances along the path while the current waypoint is within reach.
    virtual void CheckArrival();
    // A level input's pick of a target near a point; nothing here.
    virtual void SpecialTarget(Engine::Vector3 position) { (void)position; }

    // ---------------- state and strength ----------------
    NpcState GetNpcState() const { return _npcState; }
    // Runs the transitions of the state change, then stores the new state.
    void SetNpcState(NpcState state);
    AILevel GetAILevel() const { return _aiLevel; }
    // Stores the strength and takes the level's tuning asset of that strength.
    void SetAILevel(AILevel level);
    const std::shared_ptr<const AIConfigData>& AIConfig() const { return _aiConfig; }
    bool IsAIStayGear() const { return _isAIStayGear; }
    // Also switches the bot's immediate item use (its item slot's `AiUseItemWhenGet`) off while set.
    void SetIsAIStayGear(bool stay);

    // ---------------- paths and targets ----------------
    // A navigation path to a position (from the bot, plus `posOffset` when asked), followed at once.
    void ResetTarget(Engine::Vector3 position, bool usingOffset = false);
    // Whether a complete navigation path to the position exists, from the mesh's connected regions: no
    // path is computed and the bot's own route stays. Without both mesh points the previous answer holds.
    bool CanArrive(Engine::Vector3 position, float searchRadiusOwn, float searchRadiusTarget,
                   bool usingOffset = false);
    // The two halves of `CanArrive`, for a caller testing many positions from one place: the bot's own
    // region (0 without a mesh point, kNoMesh without a built mesh), then the answer from that region.
    static constexpr int32_t kNoMesh = INT32_MIN;
    int32_t OwnRegion(float searchRadiusOwn, bool usingOffset = false) const;
    // A roaming goal `radius` away along one of eight headings (degrees from the world's forward; `angles`
    // holds them twice so that eight in a row start anywhere), tried from a random one, that the navigation
    // mesh can reach from here and that lies no further than `limit` from the world's origin; zero when none can.
    Engine::Vector3 ReachableCompassPoint(std::span<const int32_t, 16> angles, float radius, float limit);
    bool CanArriveFrom(int32_t ownRegion, Engine::Vector3 position, float searchRadiusTarget);
    // Follows a copy of the path from its first waypoint; null is ignored, an empty path leaves the
    // target on the bot.
    void resetPath(const std::vector<Waypoint>* path);
    void setCurrentCheckPoint(int32_t index);
    // The current waypoint, or the bot's own position without a path.
    Engine::Vector3 GetCurrentTarget() const;
    // Arrival test and advance, on the horizontal plane when asked; true when the waypoint was reached.
    bool CheckingArrival(bool ignoreYAxis);
    bool HasPath() const { return _hasPath; }
    const std::vector<Waypoint>& Path() const { return path_waypoints; }
    int32_t CurrentCheckPoint() const { return currentCheckPoint; }

    // ---------------- presses ----------------
    void startJump() { isJump = true; }
    void setStop(bool value) { stop = value; }
    // Moving up or falling slower than 5 units/s.
    bool IsFalling() const;

    // The character's position (the input's own object before the start step).
    Engine::Vector3 Position() const;
    PlayerBase* Character() const;
    AdvancedWalkerController* Walker() const;

    void Fields(Engine::FieldVisitor& f);

    // ---------------- fields ----------------
    bool fishing = true;
    bool debug = false;
    bool stop = false;
    bool randomMoveLocker = false;
    Engine::Vector3 target;
    Engine::Ref<Engine::Transform> ContinuousTransform;
    Engine::Vector3 ContinuousTarget;
    Engine::Vector3 reviseTarget;
    float horizontal = 0.0f;
    float vertical = 0.0f;
    float interval = 0.01f;
    float tick = 0.0f;
    float randomMoveTimer = 2.9f;
    // Side of the ball game: "0" red, "1" blue.
    std::string tag;
    Engine::Vector3 posOffset;

protected:
    // Axes toward a goal: d = unit direction from the bot, plus `reviseTarget` when asked.
    void SteerToward(Engine::Vector3 goal, bool revise);
    void ClearWanderGoal();
    void WanderChoice();
    // One wake-up of the wander routine: turn back from an obstacle, jump or attack near others.
    void WanderProbe();
    Engine::Routine WanderRoutine();
    // Fills the path object toward `position`; false when a mesh point was not found.
    bool ComputeNavPath(Engine::Vector3 position, float radiusOwn, float radiusTarget, bool usingOffset);

    std::shared_ptr<const AIConfigData> _aiConfig;
    AILevel _aiLevel = AILevel::Strong;
    bool _isAIStayGear = false;
    std::vector<Waypoint> path_waypoints;
    bool _hasPath = false;
    NpcState _npcState = NpcState::ContinuousRandomMove;
    Engine::Ref<PlayerBase> playerBase;
    std::unique_ptr<Engine::NavMeshPath> _navMeshPath;
    // The sensor's interface, valid while its component lives.
    IAiTriggerSensor* _aiTriggerArea = nullptr;
    Engine::Ref<Engine::Component> _aiTriggerAreaComponent;
    Engine::Ref<AdvancedWalkerController> awc;
    Engine::Ref<Engine::Rigidbody> _body;
    int32_t currentCheckPoint = 0;
    Engine::Ref<Engine::Transform> modelTransform;
    // The corners of a navigation path as waypoints, refilled in place.
    std::vector<Waypoint> _cornerWaypoints;
    // The last reachability answer, for a probe that finds no mesh point.
    bool _lastReachable = false;
    // The character's own colliders, which its physics queries leave out.
    std::vector<const Engine::Collider*> _ownColliders;
};

} // namespace Wobbly
