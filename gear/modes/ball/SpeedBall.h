#pragma once
// The plain ball of the ball game: a networked rigid body simulated on the battle server alone and shown
// on phones through its transform view. The emitter spawns it in its emission clip (kinematic, no
// contacts); at the clip's end it is released with its start velocity, and the server caps its speed at
// `maxSpeed` after every physics step. A phone decides only its own character's kicks (widened by the
// latency) and sends them as the character's kick command; bots kick on the server; characters' attack
// areas and flying boomerangs push it there.
#include "gear/modes/ball/SpeedBallBase.h"

namespace Engine
{
class Collider;
struct Contact;
} // namespace Engine

namespace Wobbly
{

class Player;

class SpeedBall : public SpeedBallBase
{
public:
    // Push strengths of an attack area and of a flying boomerang.
    static constexpr float kAttackAreaPush = 1000.0f;
    static constexpr float kBoomerangPush = 20.0f;

    bool isClientAnimationEnd = false;

    void OnStartServer() override;
    void OnStartClient() override;
    void Init();
    void OnAnimationFinished();
    // Phones: freezes the height and the rotation.
    void RpcLockRotationAndYOnClient();
    // Sends the kick command of the player's character.
    void CmdBeAttacked(Player& player, Engine::Vector3 gearPos, Engine::Vector3 force);

    void OnContactEnter(const Engine::Contact& contact) override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnPhysicsStep() override;
    bool OnAnimationEvent(std::string_view functionName,
                          const Engine::AnimationEvent& animationEvent) override;

    // The kick of a character that touched the ball; the push rules for anything else.
    void Route(Engine::SceneObject& object);
    void SelfEnter(Engine::SceneObject& characterObject);
    void OtherEnter(Engine::SceneObject& object);
    // Server: the speed cap.
    void ApplySpeedConstraint();

    void Fields(Engine::FieldVisitor& f);

    CORVID_RPC_CLASS(SpeedBall, SpeedBallBase, CORVID_RPC_SERVER_ONLY(RpcLockRotationAndYOnClient))

private:
    void EmissionSetUp();
    void ClientContactWidening();
    Engine::Routine CapSpeed();
};

} // namespace Wobbly
