/*
 * Tilts a plank under the offsets of its riders and under timed strikes. UpdateGearOrientation
 * turns both into one clamped angle and lets the plank settle back when it is empty. A strike by
 * the local rider goes from BeAttackedByChar through CmdAttackByChar to AttackBy on the server,
 * which checks it before AttackByChar queues its speed. AttackByChar also sends a fly call through
 * a human rider, which ends in FlyLocalPlayer. attackRotateSpeedList and attackEnds are parallel
 * lists, so an entry must enter and leave both together.
 */
#include "gear/hazards/Seesaw.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "framework/text/StringFormat.h"
#include "gear/hazards/HazardLog.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/CharacterServices.h"
#include "player/character/Player.h"
#include "player/character/PlayerBase.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>
#include <cmath>

namespace Wobbly
{

using Engine::Vector3;

namespace
{
constexpr float kFlySpeed = 30.0f;

// Gives null both for an unknown view id and for a view without a seesaw, so callers need a single
// test.
SeesawGear* SeesawOfView(int32_t viewId)
{
    Corvid::Network::CorvidNetworkView* view = Corvid::Network::CorvidNetwork::GetNetworkView(viewId);
    return view != nullptr ? view->GetComponent<SeesawGear>() : nullptr;
}

int32_t ViewIdOf(const Engine::Component& component)
{
    const auto* view = component.GetComponent<Corvid::Network::CorvidNetworkView>();
    return view != nullptr ? view->ViewID() : 0;
}
} // namespace

SeesawGear::SeesawGear()
{
    // Room for eight running strikes without reallocation; it is not a limit.
    attackRotateSpeedList.reserve(8);
    attackEnds.reserve(8);
}

void SeesawGear::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("rotateSpeed", rotateSpeed);
    f.Field("rotateMaxSpeed", rotateMaxSpeed);
    f.Field("attackRotateSpeed", attackRotateSpeed);
    f.Field("playerDownSpeed", playerDownSpeed);
    f.Field("attackRotateTime", attackRotateTime);
    f.Field("resetSpeed", resetSpeed);
    f.Field("maxRotateAngle", maxRotateAngle);
    f.Field("rotateByForward", rotateByForward);
}

// Signed distance from the pivot along the plank's own axis. With the plank at the origin and
// unrotated, a rider at (2, 5, 3) has offset 2 when rotateByForward is set and -3 otherwise;
// height does not count there.
float SeesawGear::RiderOffset(Vector3 position) const
{
    const Vector3 o = position - GetTransform()->Position();
    return rotateByForward ? Vector3::Dot(o, GetTransform()->Right())
                           : -Vector3::Dot(o, GetTransform()->Forward());
}

void SeesawGear::UpdateGearOrientation(float deltaTime)
{
    // Attacks end after their time; entries are in the order they came.
    const double now = Engine::Time::TimeSinceStartAsDouble();
    while (!attackEnds.empty() && attackEnds.front() <= now)
        removeAttackRotate();
    float sum = 0.0f;
    // Riders on opposite sides cancel out, and a record whose character is gone adds nothing.
    for (const auto& [key, record] : characters)
        if (const Engine::SceneObject* character = record.character.Get())
            sum += RiderOffset(character->GetTransform()->Position());
    const float c = sum * rotateSpeed * deltaTime;
    float change = -c;
    // The cap limits the change of one update, with deltaTime already included. For a sum of 1.5,
    // rotateSpeed 10 and deltaTime 0.02, c is 0.3 and the change -0.3; a rotateMaxSpeed of 0.2
    // makes it -0.2.
    if (std::abs(c) > rotateMaxSpeed)
        change = std::copysign(rotateMaxSpeed, -c);
    // Strikes are added after the cap, so they can turn the plank faster than riders alone, and
    // strikes by different riders add up.
    for (float s : attackRotateSpeedList)
        change += s * deltaTime;
    currentRotateAngle += change;
    // Clamping comes last so that the limit covers riders and strikes together.
    if (std::abs(currentRotateAngle) > maxRotateAngle)
        currentRotateAngle = std::copysign(maxRotateAngle, currentRotateAngle);
    GetTransform()->SetEulerAngles(rotateByForward ? Vector3{0.0f, 0.0f, currentRotateAngle}
                                                   : Vector3{currentRotateAngle, 0.0f, 0.0f});
    if (characters.empty())
    {
        // The sign of 0 counts as positive; the new angle shows at the next frame.
        const float sign = currentRotateAngle < 0.0f ? -1.0f : 1.0f;
        // Moves towards level by resetSpeed per call without crossing it: with resetSpeed 0.5, -3
        // becomes -2.5, and 0.2 becomes 0.
        currentRotateAngle = sign * std::max(0.0f, std::abs(currentRotateAngle) - resetSpeed);
    }
}

void SeesawGear::SelfEnter(Engine::SceneObject& characterObject)
{
    HazardLog::ActedOnce(told, "SeesawGear", *this, "tilts under", characterObject);
}

void SeesawGear::SyncAnimMovement(PlayerInfo* record, float deltaTime)
{
    // The own attack ends when the own player stops attacking or leaves the plank.
    if (record == nullptr || record->awc.Get() == nullptr || !record->awc->isAttacking)
        ownAttackSent = false;
    if (!bMakePlayerStandOnSeesaw)
        return;
    // The call that passes the time limit clears the flag but still applies its push below.
    theTime += deltaTime;
    if (theTime > attackRotateTime)
    {
        theTime = 0.0f;
        bMakePlayerStandOnSeesaw = false;
    }
    AdvancedWalkerController* own = nullptr;
    if (ICharacterMatch* match = ICharacterMatch::Current())
        if (PlayerBase* local = match->LocalPlayer())
            own = local->GetComponent<AdvancedWalkerController>();
    // The rider's record is the fallback when the match gives no local walker.
    if (own == nullptr && record != nullptr)
        own = record->awc.Get();
    if (own != nullptr)
        own->addVelocityChangeIgnoreMass(Vector3::Down() * playerDownSpeed);
}

void SeesawGear::BeAttackedByChar(PlayerInfo& record)
{
    if (record.character.Get() == nullptr)
        return;
    // Set for a strike by any rider, so the local player is pushed down for other riders' strikes
    // too; just the local rider's own strike goes on to the server.
    bMakePlayerStandOnSeesaw = true;
    // Records are compared by address, so the caller must pass the stored record and not a copy.
    // ownAttackSent allows one command per attack, until SyncAnimMovement clears it.
    if (&record != LocalCharactor() || ownAttackSent)
        return;
    ownAttackSent = true;
    CmdAttackByChar(record.character->GetTransform()->Position());
}

void SeesawGear::CmdAttackByChar(Vector3 position)
{
    const float speed = -(RiderOffset(position) * attackRotateSpeed);
    PlayerInfo* own = LocalCharactor();
    PlayerBase* attacker =
        own != nullptr && own->character ? own->character->GetComponent<PlayerBase>() : nullptr;
    if (attacker == nullptr)
        return;
    // The server goes straight to the checks in AttackBy, which works out the speed again from the
    // attacker's position there. Elsewhere the request needs a Player to carry it.
    if (isServer())
    {
        AttackBy(*attacker);
        return;
    }
    if (auto* human = dynamic_cast<Player*>(attacker))
        human->CmdAttackSeesaw(ViewIdOf(*this), speed);
}

void SeesawGear::Refuse(const char* why, const PlayerBase& attacker)
{
    ++refusedAttacks;
    // At the 1st, 2nd, 4th ... refusal, so that a flood cannot fill the log.
    if ((refusedAttacks & (refusedAttacks - 1)) == 0)
        Engine::Log::Warning(FrameWork::Format("Refused a seesaw attack of {0} on {1}: {2} ({3} so far)",
                                               attacker.GetSceneObject()->GetName(),
                                               GetSceneObject()->GetName(), why, refusedAttacks));
}

// Decides on the server whether a strike counts. The checks run in order: a rider record, an
// attack in progress or recently requested, then the wait since the last accepted strike. A
// refusal leaves lastAttack unchanged, so it does not lengthen that wait.
bool SeesawGear::AttackBy(PlayerBase& attacker)
{
    if (!isServer())
        return false;
    Engine::SceneObject* object = attacker.GetSceneObject();
    PlayerInfo* record = FindRecord(*object);
    if (record == nullptr || record->awc.Get() == nullptr)
    {
        Refuse("not on the plank", attacker);
        return false;
    }
    const double now = Engine::Time::TimeSinceStartAsDouble();
    // A phone's character attacks on the server through its attack requests.
    const auto* human = dynamic_cast<const Player*>(&attacker);
    const bool requested = human != nullptr && human->LastAttackRequest() >= 0.0 &&
                           now - human->LastAttackRequest() < attackRotateTime;
    const bool attacking = record->awc->isAttacking || requested;
    if (!attacking)
    {
        Refuse("not attacking", attacker);
        return false;
    }
    auto last = lastAttack.find(object->GetInstanceId());
    // The wait equals the time a strike acts, so one attacker's strikes follow each other instead
    // of adding up.
    if (last != lastAttack.end() && now - last->second < attackRotateTime)
    {
        Refuse("too soon", attacker);
        return false;
    }
    lastAttack[object->GetInstanceId()] = now;
    ++acceptedAttacks;
    HazardLog::Acted("SeesawGear", *this, "struck by", object);
    AttackByChar(-(RiderOffset(object->GetTransform()->Position()) * attackRotateSpeed));
    return true;
}

void SeesawGear::AttackByChar(float speed)
{
    // A NaN speed would pass into currentRotateAngle and stay there, because comparisons with NaN
    // are false and the clamp would not catch it.
    if (!isServer() || !std::isfinite(speed))
        return;
    attackRotateSpeedList.push_back(speed);
    attackEnds.push_back(Engine::Time::TimeSinceStartAsDouble() + attackRotateTime);
    // Each fly call makes every phone test its own player: one call per attack, on a human rider.
    for (auto& [key, record] : characters)
    {
        Engine::SceneObject* character = record.character.Get();
        Player* human = character != nullptr ? character->GetComponent<Player>() : nullptr;
        if (human == nullptr)
            continue;
        human->RpcFlyPlayerBySeesaw(ViewIdOf(*this), speed);
        break;
    }
}

void SeesawGear::removeAttackRotate()
{
    if (attackRotateSpeedList.empty())
        return;
    attackRotateSpeedList.erase(attackRotateSpeedList.begin());
    attackEnds.erase(attackEnds.begin());
}

void SeesawGear::FlyLocalPlayer(float speed)
{
    PlayerInfo* own = LocalCharactor();
    if (own == nullptr || own->awc.Get() == nullptr || own->character.Get() == nullptr ||
        !std::isfinite(speed))
        return;
    const float offset = RiderOffset(own->character->GetTransform()->Position());
    // With positive speed settings this lifts riders on the side opposite the strike. A strike at
    // offset 2 with attackRotateSpeed 10 gives speed -20; with rotateSpeed 10, a rider at -1.5
    // yields 300 and flies, while one at 1 yields -200 and stays.
    if (offset * rotateSpeed * speed > 0.0f)
        own->awc->addVelocityChangeIgnoreMass(Vector3::Up() * kFlySpeed);
}

// Takes no speed from the command; AttackBy derives it. An id that matches no seesaw is dropped
// silently.
void SeesawGear::AttackFromCommand(int32_t seesawViewId, PlayerBase& attacker)
{
    if (SeesawGear* seesaw = SeesawOfView(seesawViewId))
        seesaw->AttackBy(attacker);
}

void SeesawGear::FlyFromCall(int32_t seesawViewId, float speed)
{
    if (SeesawGear* seesaw = SeesawOfView(seesawViewId))
        seesaw->FlyLocalPlayer(speed);
}

} // namespace Wobbly
