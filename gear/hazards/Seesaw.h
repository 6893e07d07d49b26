#pragma once
// The seesaw: a plank that the server tilts every frame from where its riders stand. An attack on the
// plank adds a short burst of tilt speed and flings upwards the riders on one side of the pivot; the
// attacker's own phone presses its player down onto the plank for a moment.
//
// A phone's attack reaches the server as the player command "CmdAttackSeesawCommand" of its own
// character, once per attack. The server ignores the speed the phone sends: it computes the speed from
// its own copy of the attacker's position, only while that character rides the plank and attacks, and
// takes at most one attack per attacker per `attackRotateTime`. One fly call per attack lets every
// phone test its own player once.
#include "engine/scene/Ref.h"
#include "gear/core/CorvidGearBase.h"
#include "gear/hazards/HazardLog.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Wobbly
{

class PlayerBase;

class SeesawGear : public CorvidGearBase
{
public:
    SeesawGear();

    void SyncAnimMovement(PlayerInfo* record, float deltaTime) override;
    void BeAttackedByChar(PlayerInfo& record) override;
    void CharacterEnter() override {}
    void SelfEnter(Engine::SceneObject& characterObject) override;
    void CharacterExit() override {}
    void UpdateGearOrientation(float deltaTime) override;
    void UpdateGearPresentation(float) override {}
    void Fields(Engine::FieldVisitor& f);

    // The signed offset of a position from the pivot, along the axis the plank tilts over.
    float RiderOffset(Engine::Vector3 position) const;
    // Client: the own player's attack, sent once per attack.
    void CmdAttackByChar(Engine::Vector3 position);
    // Server: one attack of the given tilt speed (already checked).
    void AttackByChar(float rotateSpeed);
    // Server: an attack asked for by a character; refused (logged and counted) unless it rides the
    // plank, attacks and its last attack here is at least `attackRotateTime` old.
    bool AttackBy(PlayerBase& attacker);
    // Client: the server's fly call.
    void FlyLocalPlayer(float rotateSpeed);
    void removeAttackRotate();

    // The relays of the characters' seesaw command and fly call, by the seesaw's view id.
    static void AttackFromCommand(int32_t seesawViewId, PlayerBase& attacker);
    static void FlyFromCall(int32_t seesawViewId, float rotateSpeed);

    uint64_t RefusedAttacks() const { return refusedAttacks; }
    uint64_t AcceptedAttacks() const { return acceptedAttacks; }

    float rotateSpeed = 1.0f;        // level data
    float rotateMaxSpeed = 0.2f;     // level data, degrees per frame
    float attackRotateSpeed = 0.05f; // level data
    float playerDownSpeed = 5.0f;    // level data
    float attackRotateTime = 1.0f;   // level data
    float resetSpeed = 0.01f;        // level data, degrees per frame
    float maxRotateAngle = 30.0f;    // level data, degrees
    bool rotateByForward = true;     // level data
    float currentRotateAngle = 0.0f;
    float attackRotateSpeedTotal = 0.0f;
    std::vector<float> attackRotateSpeedList;
    bool bMakePlayerStandOnSeesaw = false;
    float theTime = 0.0f;
    float autoRotateSpeed = 0.5f;

    // Riders already told of in the log.
    HazardLog::Told told;

    CORVID_RPC_CLASS(SeesawGear, CorvidGearBase, CORVID_RPC_COMMAND(AttackByChar))

private:
    void Refuse(const char* why, const PlayerBase& attacker);

    // When each entry of `attackRotateSpeedList` ends (game time), same order.
    std::vector<double> attackEnds;
    // The game time of each attacker's last accepted attack, by its object's instance id.
    std::map<int32_t, double> lastAttack;
    // The own player's attack was sent and has not ended yet.
    bool ownAttackSent = false;
    uint64_t refusedAttacks = 0;
    uint64_t acceptedAttacks = 0;
};

} // namespace Wobbly
