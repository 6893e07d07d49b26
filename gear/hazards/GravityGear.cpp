/*
 * Each physics step or gear update turns the positions of riders and bodies into rotation or pull.
 * The two cubes feed their riders' offsets through the same tilt arithmetic into a target
 * rotation, then let the cube lag behind that target. Entry stores a cube orientation in the
 * rider's record, and each later carry measures the turn from there, so entry has to come before
 * carrying. Planet and SphereGravity work by save and give back: what they overwrite on entry is
 * kept per walker or body and returned on exit, and both also give back on destruction.
 */
#include "gear/hazards/GravityGear.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"
#include "gear/core/GearCommon.h"
#include "gear/core/GearPresentation.h"
#include "gear/hazards/HazardLog.h"
#include "player/character/Player_AI.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>

namespace Wobbly
{

// ---------------- shared tilt arithmetic ----------------

Engine::Vector3 BalanceCubeMath::GetCubeNormal(const Engine::Transform& cube, Engine::Vector3 d)
{
    // Right and -right are left out because the cube turns about that axis, so neither can become
    // its top by tilting. The order matters on a tie: a direction exactly between up and forward
    // keeps up.
    const Engine::Vector3 axes[4] = {cube.Up(), cube.Forward(), -cube.Up(), -cube.Forward()};
    Engine::Vector3 best = axes[0];
    float bestAngle = Engine::Vector3::Angle(d, axes[0]);
    for (int i = 1; i < 4; ++i)
    {
        const float angle = Engine::Vector3::Angle(d, axes[i]);
        if (angle < bestAngle)
        {
            bestAngle = angle;
            best = axes[i];
        }
    }
    return best;
}

// Gives the signed lever arm of the offset about the cube's x axis: only the part of `d` across
// `n` counts, not the height above the face. For an upright cube and d = (0, 2, 1.5), n is up, the
// cross product is (-1.5, 0, 0) and the result is -1.5.
float BalanceCubeMath::GetRotateDir(const Engine::Transform& cube, Engine::Vector3 d, Engine::Vector3 n)
{
    return Engine::Vector3::Dot(Engine::Vector3::Cross(d, n), cube.Right());
}

// Adds the riders' lever arms, so riders at equal distances on opposite sides cancel out. The
// result is an offset in world units, which the callers multiply by `rotateSpeed` to get degrees
// per second.
float BalanceCubeMath::TiltSum(const Engine::Transform& cube, const std::map<int32_t, GearPlayerInfo>& riders,
                               bool weakBots)
{
    float sum = 0.0f;
    for (const auto& [key, record] : riders)
    {
        const Engine::SceneObject* character = record.character.Get();
        // A record can outlive its character; such a rider adds no weight.
        if (character == nullptr)
            continue;
        Engine::Vector3 d = character->GetTransform()->Position() - cube.Position();
        // The whole offset is scaled, which leaves its direction and so the chosen axis unchanged:
        // a bot 1.5 out weighs as much as a player 1.0 out.
        if (weakBots && character->GetComponent<Player_AI>() != nullptr)
            d = d / kBotOffsetDivisor;
        // The minus sign makes the cube sink on the rider's side: -1.5 from a rider at z = +1.5
        // becomes +1.5, and a positive turn about x leans the top toward +z.
        sum -= GetRotateDir(cube, d, GetCubeNormal(cube, d));
    }
    return sum;
}

float BalanceCubeMath::RecoveryAngle(const Engine::Transform& cube, float maxAngle)
{
    const Engine::Vector3 up = Engine::Vector3::Up();
    const Engine::Vector3 n = GetCubeNormal(cube, up);
    const float c = Engine::Vector3::Cross(n, up).x;
    const float a = Engine::Vector3::Angle(n, up);
    float r = c < 0.0f ? Engine::Random::Range(0.0f, a) : Engine::Random::Range(-a, 0.0f);
    // A negative `maxAngle` means no limit, which is how the second cube calls this; zero would
    // allow no turn at all.
    if (maxAngle >= 0.0f)
        r = std::clamp(r, -maxAngle, maxAngle);
    return r;
}

// Swings the rider's position about the cube's centre by the turn of the cube's forward axis since
// the last carry, and hands the walker only the difference. A rider 1.5 out along forward is moved
// about 0.026 by a one degree turn. Only rotation is carried, not a change of the cube's position.
void BalanceCubeMath::Carry(const Engine::Transform& cube, GearPlayerInfo& record)
{
    AdvancedWalkerController* walker = record.awc.Get();
    if (walker == nullptr || record.character.Get() == nullptr)
        return;
    const Engine::Vector3 p = record.character->GetTransform()->Position();
    const Engine::Quaternion now = cube.Rotation();
    const Engine::Quaternion q = Engine::Quaternion::FromToRotation(
        record.preGearQuaternion * Engine::Vector3::Forward(), now * Engine::Vector3::Forward());
    const Engine::Vector3 moved = cube.Position() + q * (p - cube.Position());
    walker->addMovement(moved - p);
    // Stored after each carry so that the next one covers just the new turn; without this the same
    // turn would be applied again and again.
    record.preGearQuaternion = now;
}

// ---------------- BalanceCube ----------------

Engine::Transform* BalanceCube::Cube() const
{
    return PY_root.Get() != nullptr ? PY_root->GetTransform() : GetTransform();
}

void BalanceCube::InitGearServer()
{
    // The target starts at the orientation placed in the level. Otherwise the first updates would
    // turn the cube toward the quaternion's default value.
    _targetQuaternion = Cube()->Rotation();
}

bool BalanceCube::IsReadyToTrigger(float)
{
    return true;
}

void BalanceCube::CharacterEnter()
{
    // Clearing both the flag and the timer cancels a waiting recovery, and the next departure
    // starts its delay from zero.
    _isPlayerLeft = false;
    _randomRecoveryDeltaTime = 0.0f;
}

void BalanceCube::CharacterExit()
{
    // A rider leaving while others are still recorded starts no recovery.
    _isPlayerLeft = characters.empty();
}

void BalanceCube::SelfEnter(Engine::SceneObject& characterObject)
{
    // The starting orientation for `Carry`. Without it the first carry would swing the rider by
    // the difference to whatever the record held before.
    if (PlayerInfo* record = FindRecord(characterObject))
        record->preGearQuaternion = Cube()->Rotation();
    HazardLog::ActedOnce(told, "BalanceCube", *this, "tilts under", characterObject);
}

void BalanceCube::AddMovementToChar(PlayerInfo& record, float)
{
    BalanceCubeMath::Carry(*Cube(), record);
}

// Moves the target first and the cube second. The target gathers every tilt step, while the cube
// follows it with a delay, so it keeps turning for a while after the riders' weight is gone.
void BalanceCube::UpdateGearOrientation(float deltaTime)
{
    Engine::Transform& cube = *Cube();
    const float sum = BalanceCubeMath::TiltSum(cube, characters, true);
    // The limit applies to the sum of all riders, in degrees per second: a sum of 30 at
    // `rotateSpeed` 1 is cut to 10, which is 0.2 degrees in a 0.02 s update.
    const float rate = std::clamp(sum * rotateSpeed, -maxRotateSpeed, maxRotateSpeed);
    _targetQuaternion =
        _targetQuaternion * Engine::Quaternion::AngleAxis(rate * deltaTime, Engine::Vector3::Right());
    // The flag is needed besides the empty check: a cube nobody has stood on yet does not start a
    // recovery.
    if (characters.empty() && _isPlayerLeft)
    {
        _randomRecoveryDeltaTime += deltaTime;
        if (_randomRecoveryDeltaTime > _randomRecoveryDelayTime)
        {
            // Dropping the flag makes this one recovery per departure; otherwise another random
            // turn would follow after each further delay.
            _isPlayerLeft = false;
            _randomRecoveryDeltaTime = 0.0f;
            RandomRotate();
        }
    }
    // Covers the fraction `deltaTime` of the remaining angle, so the cube eases in: 10 degrees
    // behind at 0.02 s, it turns 0.2 degrees.
    cube.SetRotation(Engine::Quaternion::Slerp(cube.Rotation(), _targetQuaternion, deltaTime));
}

void BalanceCube::RandomRotate()
{
    const float r = BalanceCubeMath::RecoveryAngle(*Cube(), maxRevertAngle);
    _targetQuaternion = _targetQuaternion * Engine::Quaternion::AngleAxis(r, Engine::Vector3::Right());
}

void BalanceCube::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("rotateSpeed", rotateSpeed);
    f.Field("maxRotateSpeed", maxRotateSpeed);
    f.Field("maxRevertAngle", maxRevertAngle);
    f.Field("_randomRecoveryDelayTime", _randomRecoveryDelayTime);
}

// ---------------- _BalanceCube ----------------

Engine::Transform* _BalanceCube::Cube() const
{
    return PY_root.Get() != nullptr ? PY_root->GetTransform() : GetTransform();
}

void _BalanceCube::InitGearServer()
{
    _targetQuaternion = Cube()->Rotation();
    // Set only after the target is seeded, since `OnPhysicsStep` may run before the server start
    // and must not turn the cube toward an unset target.
    serverStarted = true;
}

bool _BalanceCube::IsReadyToTrigger(float)
{
    return true;
}

void _BalanceCube::CharacterEnter()
{
    _isPlayerLeft = false;
    _randomRecoveryDeltaTime = 0.0f;
}

void _BalanceCube::CharacterExit()
{
    _isPlayerLeft = characters.empty();
}

void _BalanceCube::SelfEnter(Engine::SceneObject& characterObject)
{
    if (PlayerInfo* record = FindRecord(characterObject))
        record->preGearQuaternion = Cube()->Rotation();
    HazardLog::ActedOnce(told, "_BalanceCube", *this, "tilts under", characterObject);
}

// Carrying happens here, on each stay report, through the record that `SelfEnter` prepared. A
// character without a record is not moved.
void _BalanceCube::SelfStay(Engine::SceneObject& characterObject)
{
    if (PlayerInfo* record = FindRecord(characterObject))
        AddMovementToChar(*record, Engine::Time::FixedDeltaTime());
}

void _BalanceCube::AddMovementToChar(PlayerInfo& record, float)
{
    BalanceCubeMath::Carry(*Cube(), record);
}

void _BalanceCube::OnPhysicsStep()
{
    if (!serverStarted || !isServer())
        return;
    const float t = Engine::Time::FixedDeltaTime();
    Engine::Transform& cube = *Cube();
    // Bots weigh as much as players here, and the turn rate below has no limit, unlike on the
    // first cube.
    const float sum = BalanceCubeMath::TiltSum(cube, characters, false);
    _targetQuaternion =
        _targetQuaternion * Engine::Quaternion::AngleAxis(sum * rotateSpeed * t, Engine::Vector3::Right());
    if (characters.empty() && _isPlayerLeft)
    {
        _randomRecoveryDeltaTime += t;
        if (_randomRecoveryDeltaTime > _randomRecoveryDelayTime)
        {
            _isPlayerLeft = false;
            _randomRecoveryDeltaTime = 0.0f;
            RandomRotate();
        }
    }
    cube.SetRotation(Engine::Quaternion::Slerp(cube.Rotation(), _targetQuaternion, t));
}

void _BalanceCube::RandomRotate()
{
    // The -1 switches the limit off, so the full random angle is used.
    const float r = BalanceCubeMath::RecoveryAngle(*Cube(), -1.0f);
    _targetQuaternion = _targetQuaternion * Engine::Quaternion::AngleAxis(r, Engine::Vector3::Right());
}

void _BalanceCube::Fields(Engine::FieldVisitor& f)
{
    _CorvidGearBase::Fields(f);
    f.Field("rotateSpeed", rotateSpeed);
    f.Field("_randomRecoveryDelayTime", _randomRecoveryDelayTime);
}

// ---------------- Planet ----------------

bool Planet::IsReadyToTrigger(float)
{
    return true;
}

void Planet::SelfEnter(Engine::SceneObject& characterObject)
{
    AdvancedWalkerController* walker = characterObject.GetComponent<AdvancedWalkerController>();
    if (walker == nullptr)
        return;
    if (isServer() && GearCommon::CarriesBot(*walker))
    {
        // A bot already listed keeps its first saved gravity. Saving again while the planet pulls
        // it would store the planet's direction as the one to give back.
        const bool listed = std::any_of(botGravity.begin(), botGravity.end(),
                                        [walker](const auto& e) { return e.first.Get() == walker; });
        if (!listed)
            botGravity.emplace_back(walker, walker->gravityDirection);
        HazardLog::ActedOnce(told, "Planet", *this, "pulls", characterObject);
    }
    if (!walker->isLocalPlayerWithCamera())
        return;
    localPlayerController = walker;
    previousPhysicGravity = Engine::Physics::Gravity();
    previousAWCGravity = walker->gravityDirection;
    physicGravityValue = previousPhysicGravity.Magnitude();
    // The reference object is made on the first visit and used again on later ones.
    if (cameraTargetObj.Get() == nullptr)
        cameraTargetObj = Engine::SceneObject::Create("PlanetCameraUp");
    const Engine::Transform* own = characterObject.GetTransform();
    // Starts in the character's own pose, so the camera's up does not jump on entry but turns from
    // there in `AddMovementToChar`.
    cameraTargetObj->GetTransform()->SetPositionAndRotation(own->Position(), own->Rotation());
    if (ICameraBinding* camera = ICameraBinding::instance())
        camera->setWorldUp(cameraTargetObj->GetTransform());
}

// Sets the pull for each walker it is given, then turns the body and the camera reference by a
// share of the remaining angle. The share is per call and ignores the time step, so the turning
// speed depends on how often this is called.
void Planet::AddMovementToChar(PlayerInfo& record, float)
{
    AdvancedWalkerController* walker = record.awc.Get();
    Engine::SceneObject* character = record.character.Get();
    if (walker == nullptr || character == nullptr)
        return;
    const Engine::Vector3 g =
        (GetTransform()->Position() - character->GetTransform()->Position()).Normalized();
    walker->gravityDirection = g;
    Engine::SceneObject* target = cameraTargetObj.Get();
    // Without a camera reference, as on a server that only has bots, the walker gets the new
    // gravity but its body is not turned.
    if (target == nullptr)
        return;
    Engine::Transform* own = character->GetTransform();
    const Engine::Vector3 u = own->Up();
    const Engine::Vector3 axis = Engine::Vector3::Cross(-g, u).Normalized();
    // When up already lies along the outward line the cross product is zero and there is no axis
    // to turn about. Otherwise a twentieth of the angle is closed: from 40 degrees it turns 2,
    // then 1.9 of the remaining 38.
    if (axis.SqrMagnitude() > 0.0f)
        own->Rotate(axis, -Engine::Vector3::Angle(u, -g) / kTurnDivisor, Engine::Space::World);
    Engine::Transform* camera = target->GetTransform();
    const Engine::Vector3 v = camera->Up();
    const float e = Engine::Vector3::Angle(v, -g);
    // Only the local player's walker steers the camera reference, which rests once it is within 2
    // degrees of outward.
    if (walker == localPlayerController.Get() && std::abs(e) > kCameraDeadAngle)
    {
        const Engine::Vector3 cameraAxis = Engine::Vector3::Cross(-g, v).Normalized();
        if (cameraAxis.SqrMagnitude() > 0.0f)
            camera->Rotate(cameraAxis, -e / kTurnDivisor, Engine::Space::World);
    }
}

void Planet::SelfExit(Engine::SceneObject& characterObject)
{
    AdvancedWalkerController* walker = characterObject.GetComponent<AdvancedWalkerController>();
    if (walker == nullptr)
        return;
    // A bot walks off the planet with the gravity it came with, not pulled sideways for good.
    const auto bot = std::find_if(botGravity.begin(), botGravity.end(),
                                  [walker](const auto& e) { return e.first.Get() == walker; });
    // The entry is erased with the restore, so a later visit saves the bot's gravity afresh.
    if (bot != botGravity.end())
    {
        walker->gravityDirection = bot->second;
        botGravity.erase(bot);
    }
    if (walker != localPlayerController.Get())
        return;
    Restore(*walker);
}

void Planet::Restore(AdvancedWalkerController& walker)
{
    Engine::Physics::SetGravity(previousPhysicGravity);
    walker.gravityDirection = previousAWCGravity;
    Engine::Transform* own = walker.GetTransform();
    // The shortest turn that brings the character's up axis to world up, applied on top of its
    // rotation at once rather than in steps.
    own->SetRotation(Engine::Quaternion::FromToRotation(own->Up(), Engine::Vector3::Up()) * own->Rotation());
    // The camera must stop using the reference object here, because `OnDestroyed` destroys that
    // object right after this.
    if (ICameraBinding* camera = ICameraBinding::instance())
        camera->setWorldUp(own);
    // Marks the player as gone, so a later exit or destruction does not restore a second time.
    localPlayerController = nullptr;
}

void Planet::OnDestroyed()
{
    // A level that goes with the player still on the planet must not leave it walking on its side.
    if (AdvancedWalkerController* walker = localPlayerController.Get())
        Restore(*walker);
    if (Engine::SceneObject* target = cameraTargetObj.Get())
        Engine::Object::Destroy(target);
    CorvidGearBase::OnDestroyed();
}

// ---------------- SphereGravity ----------------

void SphereGravity::EnableRigidbodySphereGravity(Engine::Rigidbody& body)
{
    // The saved flag must be read before engine gravity is switched off, and only on the first
    // entry. A second entry would read the false set here and lose the body's real setting.
    const bool listed =
        std::any_of(rigidbodyList.begin(), rigidbodyList.end(),
                    [&body](const Engine::Ref<Engine::Rigidbody>& e) { return e.Get() == &body; });
    if (!listed)
    {
        rigidbodyList.emplace_back(&body);
        usedGravity.push_back(body.UseGravity());
        HazardLog::Acted("SphereGravity", *this, "pulls " + body.GetSceneObject()->GetName());
    }
    body.SetUseGravity(false);
}

void SphereGravity::DisableRigidbodySphereGravity(Engine::Rigidbody& body)
{
    bool used = true;
    // Walks backwards so that erasing an entry does not shift those still to be visited. Entries
    // whose body is gone are dropped on the way: from [gone, A, B], releasing B leaves [A].
    for (size_t i = rigidbodyList.size(); i-- > 0;)
    {
        Engine::Rigidbody* listed = rigidbodyList[i].Get();
        if (listed != nullptr && listed != &body)
            continue;
        if (listed == &body)
            used = usedGravity[i];
        rigidbodyList.erase(rigidbodyList.begin() + static_cast<std::ptrdiff_t>(i));
        // Both lists are matched by index, so each erase must be done in both.
        usedGravity.erase(usedGravity.begin() + static_cast<std::ptrdiff_t>(i));
    }
    body.SetUseGravity(used);
}

void SphereGravity::OnTriggerEnter(Engine::Collider& other)
{
    // Looks for the body on the collider's own object only.
    if (Engine::Rigidbody* body = other.GetSceneObject()->GetComponent<Engine::Rigidbody>())
        EnableRigidbodySphereGravity(*body);
}

void SphereGravity::OnTriggerExit(Engine::Collider& other)
{
    if (Engine::Rigidbody* body = other.GetSceneObject()->GetComponent<Engine::Rigidbody>())
        DisableRigidbodySphereGravity(*body);
}

void SphereGravity::OnPhysicsStep()
{
    const Engine::Vector3 centre = GetTransform()->Position();
    for (const Engine::Ref<Engine::Rigidbody>& entry : rigidbodyList)
    {
        // The pull has the same strength at any distance, and acceleration mode makes it
        // independent of mass. With the centre at x = 40 and a body at x = 45, it is 9.81 toward
        // -x.
        if (Engine::Rigidbody* body = entry.Get())
            body->AddForce((centre - body->GetTransform()->Position()).Normalized() * gravity,
                           Engine::ForceMode::Acceleration);
    }
}

void SphereGravity::OnDestroyed()
{
    for (size_t i = 0; i < rigidbodyList.size(); ++i)
        if (Engine::Rigidbody* body = rigidbodyList[i].Get())
            body->SetUseGravity(usedGravity[i]);
    rigidbodyList.clear();
    usedGravity.clear();
}

void SphereGravity::Fields(Engine::FieldVisitor& f)
{
    f.Field("gravity", gravity);
}

} // namespace Wobbly
