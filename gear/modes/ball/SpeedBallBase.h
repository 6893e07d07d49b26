#pragma once
// What the two balls of the ball game share: the tuning, the kick, knock-back and kick-owner rules, the
// check of a phone's kick command, and the records the goals read. `SpeedBall` is simulated by the battle
// server alone and shown on phones through its transform view; `SpeedBallCmd` runs on the command
// scheduler. The kick vector is d × `speedScale` × (v · d) for the horizontal direction d from the
// character to the ball and the character's velocity v; a slow character (below `charMaxHitSpeed`) is
// pushed back from the ball. `kickOwner` keeps, per team group, the uid of that group's latest kicker, so
// that a goal credits the scoring team's own latest kicker. Main thread only.
#include "engine/animation/AnimationEvent.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "gear/modes/ball/BallLinks.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "player/character/SpeedBallTarget.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class ClipAnimation;
class FieldVisitor;
class ObjectTemplate;
class Rigidbody;
class SceneObject;
class SphereCollider;
} // namespace Engine

namespace Wobbly
{

class AdvancedWalkerController;
class PlayerBase;

class SpeedBallBase : public Corvid::Network::NetworkBehaviorAdapter,
                      public ISpeedBallTarget,
                      public Engine::AnimationEventReceiver
{
public:
    // Seconds a pure client hides the mesh after the start.
    static constexpr float kMeshHiddenTime = 0.2f;
    // Slack added to an honest phone's contact reach in the kick check.
    static constexpr float kReachSlack = 1.0f;

    BallType ballType = BallType::Small;
    float speedScale = 2.0f;
    float maxSpeed = 50.0f;
    float charMaxHitSpeed = 5.0f;
    float charHitForceMin = 20.0f;
    float charHitForceMax = 50.0f;
    float collisionInterval = 0.1f;
    float emitAnimationSpeed = 0.5f;
    Engine::Vector3 startVelocity;
    // Address of the local hit effect's template.
    std::string hitEffectTemplate;
    Engine::Ref<Engine::SceneObject> hitEffect;
    bool isCollisionAble = false;
    float originRadius = -1.0f;
    Engine::Ref<Engine::SphereCollider> ballCollider;
    Engine::Ref<Engine::Rigidbody> ballRigidbody;
    Engine::Ref<Engine::ClipAnimation> animation;
    // Addresses of the emission clips the template carries, added to the clip player at start (the
    // first is its default clip).
    std::vector<std::string> emissionClips;
    bool isInited = false;
    int32_t speedBallId = -1;
    int32_t latestPlayerGroupId = -1;
    uint64_t latestPlayerUID = 0;
    int32_t Bonus = -1;

    // --- kick owners ---
    // A negative group is ignored; otherwise the group's entry becomes the uid and it is the latest kick.
    void UpdateKickOwner(int32_t playerGroupId, uint64_t playerUid);
    // The group's latest kicker; 0 without the table (phones) or without an entry.
    uint64_t GetScoreOwnerId(int32_t scoreGroupId) const;
    bool HasKickOwnerTable() const { return hasKickOwner; }
    const std::map<int32_t, uint64_t>& KickOwners() const { return kickOwner; }

    // A goal scores a ball once: later exit reports before its removal takes effect are ignored.
    bool Scored() const { return scored; }
    void MarkScored() { scored = true; }

    void EnableCollison() { isCollisionAble = true; }
    void DisableCollison() { isCollisionAble = false; }

    // Server: the force as a mass-independent acceleration for one physics step; nothing on phones.
    void AttackByChar(Engine::Vector3 gearPos, Engine::Vector3 force);

    // ISpeedBallTarget: refused beyond the kicker's honest reach or for unsound values; the force is
    // clamped to `speedScale` × the kicker's top speed; then the kick and its owner.
    bool KickFromCommand(PlayerBase& kicker, Engine::Vector3 gearPosition, Engine::Vector3 force) override;

    // --- the shared rules ---
    // The horizontal unit direction from `from` to the ball position; zero when they stand on one spot.
    static Engine::Vector3 KickDirection(Engine::Vector3 ballPosition, Engine::Vector3 from);
    Engine::Vector3 KickVector(Engine::Vector3 direction, Engine::Vector3 velocity) const;
    // The velocity change that pushes a slow character away from the ball; zero at `charMaxHitSpeed` or
    // more.
    Engine::Vector3 KnockBack(Engine::Vector3 direction, Engine::Vector3 velocity, float ballSpeed) const;
    // How far from the character an honest phone may see its own contact with the ball.
    float ContactReach(float characterSpeed) const;
    // The latency this process sees, in seconds; no link (a ping of -1) counts as 0.
    static float PingSeconds();
    // The seconds a phone ignores contacts after its own kick.
    float BlockingTime() const;
    // Effects on characters run where the character is simulated: on the server for bots and
    // command-driven humans, on a phone for its own character when that one is not command-driven.
    bool SimulatesCharacter(PlayerBase& character) const;
    // The character's top speed: move speed × movement scale.
    static float TopSpeed(const AdvancedWalkerController& walker);
    static uint64_t UidOf(const PlayerBase& character);

    // Kick-command checks and their refusals on this ball.
    uint32_t RefusedKicks() const { return refusedKicks; }
    uint32_t ClampedKicks() const { return clampedKicks; }

    void Fields(Engine::FieldVisitor& f);

    CORVID_RPC_CLASS(SpeedBallBase, NetworkBehaviorAdapter)

protected:
    Engine::Rigidbody* Body() const;
    float Radius() const;
    // A character's walker, when the object is one: tagged "Player" with a walker.
    static AdvancedWalkerController* CharacterWalker(Engine::SceneObject& object);
    // The character's walker (its controller, else the walker on its object).
    static AdvancedWalkerController* WalkerOf(const PlayerBase& character);
    // The local player's hit effect under the ball (phones).
    void ShowHitEffect();
    // The knock-back on the character's walker, where the character is simulated.
    void ApplyKnockBack(PlayerBase* character, AdvancedWalkerController& walker, Engine::Vector3 direction,
                        Engine::Vector3 velocity);
    // Finds the body, the sphere collider and the clip player when unset.
    void FindParts();
    // The emitter's instantiation data: the type byte and the start velocity (when asked), then the
    // emission clip's name ("null": the template's own).
    void ReadInstantiationData(bool typeAndVelocity);
    bool RefuseKick(const char* why, const PlayerBase& kicker);

    std::map<int32_t, uint64_t> kickOwner;
    bool hasKickOwner = false;
    bool scored = false;
    uint32_t refusedKicks = 0;
    uint32_t clampedKicks = 0;

private:
    std::shared_ptr<const Engine::ObjectTemplate> hitTemplate;
};

} // namespace Wobbly
