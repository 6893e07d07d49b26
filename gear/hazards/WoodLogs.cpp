/*
 * Runs two kinds of rolling log hazard, and the models that burst when something hits them. In the
 * chained kind, WoodLogSpawner::UpdateGearOrientation starts a chain, OnFrame takes each log
 * through growing, moving, waiting and rolling, and a fully grown log asks the spawner for its
 * successor. The logs of a chain share one `waitings` list, which the last of them uses to start
 * the roll, while LinkPosition keeps neighbours end to end. A log's end position, time and scale
 * must be written after its instantiation but before its OnBegin, which derives length and speed
 * from them. In the simple kind, routines on the spawner instantiate a log, trigger it a frame
 * later and shorten the interval, while the log's physics step tops up its speed.
 */
#include "gear/hazards/WoodLogs.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"
#include "framework/audio/GameSoundPlayer.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/text/StringFormat.h"
#include "gear/core/AwcExtend4WoodLog.h"
#include "gear/core/GearCommon.h"
#include "gear/core/GearModeLinks.h"
#include "gear/hazards/HazardLog.h"
#include "match/common/GameEventAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/CharacterArgs.h"
#include "player/character/PlayerBase.h"
#include "player/character/Player_AI.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>
#include <cmath>

namespace Wobbly
{

using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Engine::Quaternion;
using Engine::Vector3;

namespace
{
constexpr float kPi = 3.14159265f;
const char* const kStageBlockTag = "HotStageBlock";

Engine::CapsuleCollider* FirstCapsule(const Engine::SceneObject& object)
{
    return object.GetComponentInChildren<Engine::CapsuleCollider>(true);
}

// A walker that a hazard may hit: existing, not invincible, enabled.
AdvancedWalkerController* HittableWalker(Engine::SceneObject& object)
{
    // The search goes up through the parents, so a collider on a child part of the character still
    // leads to its walker.
    AdvancedWalkerController* walker = object.GetComponentInParent<AdvancedWalkerController>();
    if (walker == nullptr || walker->IsInvincible() || !walker->Enabled())
        return nullptr;
    return walker;
}

// The hit counts where that character's movement is simulated by its hazards: the own player on its
// phone, a bot on the server.
bool HitCountsHere(const AdvancedWalkerController& walker)
{
    if (GearCommon::IsClient() && GearCommon::IsLocalPlayer(walker) == 1)
        return true;
    return GearCommon::IsServer() && GearCommon::CarriesBot(walker);
}
} // namespace

// ---------------- bursting models ----------------

void BrokenModel::Fields(Engine::FieldVisitor& f)
{
    f.Field("CompleteWall", CompleteWall);
    f.Field("BrokenWall", BrokenWall);
}

// The removal has to hit the object that carries the network view, which may sit above the model,
// so the delayed destroys work on this object and not on the model's own.
Engine::SceneObject* BrokenModel::Owner() const
{
    CorvidNetworkView* view = GetComponentInParent<CorvidNetworkView>(true);
    return view != nullptr ? view->GetSceneObject() : GetSceneObject();
}

// Works once per model: `broken` is set before anything else happens, so a second hit returns
// false and the callers schedule no second removal. A model without a BrokenWall still returns
// true, because its removal must go ahead even when there are no pieces to throw.
bool BrokenModel::Burst(Vector3 point, float force, float radius, float upwards)
{
    if (broken)
        return false;
    broken = true;
    if (CompleteWall)
        CompleteWall->SetActive(false);
    if (!BrokenWall)
        return true;
    // The pieces are switched on before the explosion force is applied, since an inactive body
    // takes no part in the simulation.
    BrokenWall->SetActive(true);
    for (Engine::Rigidbody* body : BrokenWall->GetComponentsInChildren<Engine::Rigidbody>(true))
    {
        body->SetUseGravity(true);
        body->AddExplosionForce(force, point, radius, upwards, Engine::ForceMode::Force);
    }
    return true;
}

void WoodBroken::CompleteToBroken(Vector3 point)
{
    if (!Burst(point, 200.0f, 5.0f, 1.0f))
        return;
    HazardLog::Acted("WoodBroken", *this, "burst", Owner());
    // The server (a host too) removes the log for every peer; phones only show the pieces.
    if (!GearCommon::IsServer())
        return;
    // The delayed call holds a handle and looks the object up again when it fires, because the log
    // may have been removed by other means during the second in between.
    Engine::Ref<Engine::SceneObject> owner(Owner());
    Invoke("DestroyWood", kDestroyDelay,
           [owner]
           {
               if (Engine::SceneObject* object = owner.Get())
                   CorvidNetwork::Destroy(object);
           });
}

void WallBroken::CompleteToBroken(Vector3 point)
{
    if (!Burst(point, 2000.0f, 20.0f, 0.0f))
        return;
    HazardLog::Acted("WallBroken", *this, "burst", Owner());
    Engine::SceneObject* owner = Owner();
    // The view is looked up on the owner itself. Owner falls back to the model's own object when
    // no parent carries a view, and that case is the plain wall.
    const bool networked = owner->GetComponent<CorvidNetworkView>() != nullptr;
    // A networked wall goes through the server alone: a local removal would put the peers' view
    // registries out of step. A plain wall goes on every peer.
    if (networked && !GearCommon::IsServer())
        return;
    // `networked` is captured along with the handle, so the removal takes the same route that was
    // chosen at the moment of the burst.
    Engine::Ref<Engine::SceneObject> target(owner);
    Invoke("DestroyWall", kDestroyDelay,
           [target, networked]
           {
               Engine::SceneObject* object = target.Get();
               if (object == nullptr)
                   return;
               if (networked)
                   CorvidNetwork::Destroy(object);
               else
                   Engine::Object::Destroy(object);
           });
}

// ---------------- WoodLog ----------------

void WoodLog::Fields(Engine::FieldVisitor& f)
{
    f.Field("spwanTime", spwanTime);
    f.Field("rollSpeed", rollSpeed);
    f.Field("rotateSpeed", rotateSpeed);
    f.Field("jumpHeight", jumpHeight);
    f.Field("jumpCycle", jumpCycle);
    f.Field("setBackPower", setBackPower);
    f.Field("setBackTime", setBackTime);
    f.Field("setBackSpeed", setBackSpeed);
}

Vector3 WoodLog::Direction() const
{
    return inverseSide ? Vector3::Right() : Vector3::Left();
}

WoodLogSpawner* WoodLog::Spawner() const
{
    return GetComponentInParent<WoodLogSpawner>(true);
}

void WoodLog::OnBegin()
{
    // Logs are simulated where the server runs, a host included; phones follow their transforms.
    if (!GearCommon::IsServer())
        return;
    // The stage supplies the slope direction. A log that stands on no stage could not roll
    // anywhere, so it is destroyed before it starts to simulate.
    IHotstageLinks* stages = IHotstageLinks::Instance();
    int32_t stageType = 0;
    Engine::SceneObject* stage = stages != nullptr ? stages->Stage(*GetTransform(), stageType) : nullptr;
    if (stage == nullptr)
    {
        Engine::Object::Destroy(GetSceneObject());
        return;
    }
    // OnFrame does nothing until this flag is set, which keeps phones and logs without a stage out
    // of the state machine.
    simulates = true;
    tickTime = 0.0f;
    state = WoodLogState::growing;
    // The y scale given by the spawner is the log's share of the full template length. It has to
    // be saved before the next lines flatten the log to zero, as Grow scales back up to it. With a
    // scale of 1/3 and a capsule height of 9, totalLength becomes 3.
    localScale = GetTransform()->LocalScale();
    lengthRatio = localScale.y;
    GetTransform()->SetLocalScale({localScale.x, 0.0f, localScale.z});
    const Engine::CapsuleCollider* capsule = FirstCapsule(*GetSceneObject());
    totalLength = lengthRatio * (capsule != nullptr ? capsule->Height() : 0.0f);
    position = startPosition = GetTransform()->Position();
    distance = std::abs(position.x - endPosition.x);
    // One speed serves growing and moving, so the front end reaches endPosition spwanTime seconds
    // after the start: 9 units in 0.5 s give 18 units per second. A spwanTime of zero or less,
    // possible for a successor, would divide badly, so the distance is then covered in one second.
    speed = spwanTime > 0.0f ? distance / spwanTime : distance;
    slopeDirection = -stages->Direction(*stage);
    // A quarter turn about the x axis makes a perpendicular to the slope, which can come out
    // pointing down. The flip below keeps it upward, so that the bounce in Roll lifts the log off
    // the slope.
    slopeNormal = Quaternion::AngleAxis(90.0f, Vector3::Left()) * slopeDirection;
    if (slopeNormal.y < 0.0f)
        slopeNormal = -slopeNormal;
}

void WoodLog::ApplyPosition()
{
    GetTransform()->SetPosition(position);
}

// tickTime counts within the current phase and is reset when moving and rolling begin, while
// totalTime runs over the log's whole life and tells a successor how much time is left.
// LinkPosition comes last, because it overrides the position the phase has just set.
void WoodLog::OnFrame()
{
    if (!simulates)
        return;
    const float deltaTime = Engine::Time::DeltaTime();
    tickTime += deltaTime;
    totalTime += deltaTime;
    switch (state)
    {
    case WoodLogState::rolling:
        Roll(deltaTime);
        break;
    case WoodLogState::moving:
        Move();
        break;
    case WoodLogState::growing:
        Grow();
        break;
    case WoodLogState::waiting:
        break;
    }
    LinkPosition();
}

// Scaling works about the centre, so the centre moves by half of the grown length. With
// totalLength 3 and g at 1, the y scale is a third of lengthRatio and the centre lies 0.5 from the
// start, which leaves the back end in place.
void WoodLog::Grow()
{
    const float g = speed * tickTime;
    const Vector3 scale = GetTransform()->LocalScale();
    if (g < totalLength)
    {
        GetTransform()->SetLocalScale({scale.x, lengthRatio * (g / totalLength), scale.z});
        // The back end stays at the start.
        position.x = startPosition.x + g * Direction().x * 0.5f;
        ApplyPosition();
        return;
    }
    GetTransform()->SetLocalScale({scale.x, lengthRatio, scale.z});
    position.x = startPosition.x + Direction().x * totalLength * 0.5f;
    ApplyPosition();
    state = WoodLogState::moving;
    // Move adds totalLength to its own travel, so restarting the clock here continues the motion
    // without a jump: at tickTime 0 it puts the centre at half the length, just where Grow left
    // it.
    tickTime = 0.0f;
    SpawnNextWood();
}

// `a` is how far the front end is from the start, and the centre trails it by half a length. With
// distance 9 and totalLength 3 the centre stops 7.5 from the start; the last step sets that spot
// exactly, so a long frame cannot overshoot it.
void WoodLog::Move()
{
    const float a = totalLength + speed * tickTime;
    if (a < distance)
        position.x = startPosition.x + Direction().x * (a - totalLength * 0.5f);
    else
    {
        position.x = endPosition.x - Direction().x * totalLength * 0.5f;
        state = WoodLogState::waiting;
    }
    ApplyPosition();
}

// The position is computed from `origin` and the time since the roll began, not added up frame by
// frame, so bounces leave no drift behind.
void WoodLog::Roll(float deltaTime)
{
    Vector3 bounce;
    if (startJump)
    {
        jumpTime += deltaTime;
        // The absolute sine gives two hops in each cycle. With jumpCycle 1.5 a hop lasts 0.75 s
        // and peaks at jumpHeight after 0.375 s. A cycle of zero is replaced by one second to
        // avoid the division, and a jumpHeight of zero means no hop at all.
        const float cycle = jumpCycle != 0.0f ? jumpCycle : 1.0f;
        bounce = slopeNormal * jumpHeight * std::abs(std::sin(2.0f * kPi * jumpTime / cycle));
    }
    position = origin + slopeDirection * rollSpeed * tickTime + bounce;
    ApplyPosition();
    // The log was spawned lying on its side, so its own up axis runs along its length and turning
    // about it looks like rolling.
    GetTransform()->Rotate(GetTransform()->Up(), rotateSpeed * deltaTime, Engine::Space::World);
}

// Scales the full length by how far the log has grown. With totalLength 3, lengthRatio 1/3 and a
// current y scale of 1/6, the result is 1.5. A zero ratio, as on a log whose OnBegin has not run,
// gives 0 and not a division by zero.
float WoodLog::CurrentLength() const
{
    return lengthRatio != 0.0f ? totalLength * GetTransform()->LossyScale().y / lengthRatio : 0.0f;
}

// Puts two neighbours end to end: their centres are half the sum of their current lengths apart.
// It corrects this log against the one ahead and then the one behind against this log, so the
// chain stays closed whichever log's frame runs first. A log takes height and depth from the one
// ahead too, so it follows that log's bounce; once the one ahead is gone, its own phase steers it
// again.
void WoodLog::LinkPosition()
{
    const Vector3 direction = Direction();
    if (WoodLog* ahead = following.Get();
        ahead != nullptr && lengthRatio != 0.0f && ahead->lengthRatio != 0.0f)
    {
        position =
            ahead->GetTransform()->Position() - direction * (CurrentLength() + ahead->CurrentLength()) * 0.5f;
        ApplyPosition();
    }
    if (WoodLog* behind = follower.Get();
        behind != nullptr && lengthRatio != 0.0f && behind->lengthRatio != 0.0f)
    {
        behind->position =
            GetTransform()->Position() - direction * (CurrentLength() + behind->CurrentLength()) * 0.5f;
        behind->ApplyPosition();
    }
}

void WoodLog::SpawnNextWood()
{
    if (!GearCommon::IsServer() || spawned)
        return;
    // Two paths lead here, the end of Grow and a hit on a growing log, and both can happen to the
    // same log. The flag keeps the second from adding another successor.
    spawned = true;
    WoodLogSpawner* spawner = Spawner();
    // An elastic chain has two logs, a normal chain three.
    if (woodIndex > (IsElastic() ? 0 : 1) || spawner == nullptr)
    {
        InformWaitings();
        return;
    }
    Engine::Transform* parent = GetTransform()->GetParent();
    if (parent == nullptr)
        return;
    const std::string& name =
        IsElastic() ? spawner->ElasticWoodLogTemplate() : spawner->NormalWoodLogTemplate();
    Engine::SceneObject* object = spawner->SpawnLog(name, *parent);
    WoodLog* next = object != nullptr ? object->GetComponent<WoodLog>() : nullptr;
    if (next == nullptr)
    {
        InformWaitings();
        return;
    }
    const Vector3 scale = object->GetTransform()->LocalScale();
    // The successor gets the same y scale, so it ends up as long as this log once its OnBegin has
    // read it.
    object->GetTransform()->SetLocalScale({scale.x, lengthRatio, scale.z});
    // The successor's front must stop at this log's back, and it gets only the time that is left,
    // so it moves at the same speed. With an end 9 away, length 3 and 0.5 s, this log finishes
    // growing after about 0.167 s; the next one then has 6 units in 0.333 s, again 18 units per
    // second.
    next->endPosition = endPosition - Direction() * totalLength;
    next->inverseSide = inverseSide;
    next->spwanTime = spwanTime - totalTime;
    next->woodIndex = woodIndex + 1;
    // The pointer to the list is shared, not the contents copied, so the last log sees every log
    // that came before it.
    next->waitings = waitings;
    waitings->emplace_back(this);
    next->following = this;
    follower = next;
}

// Called by the log that ends the chain. A log joins `waitings` only after it has gained a
// successor, so this one is not in the list; that explains the plus one in the count and the
// separate StartRoll at the end.
void WoodLog::InformWaitings()
{
    const WoodLogSpawner* spawner = Spawner();
    Engine::Log::Info(FrameWork::Format("WoodLog: a chain of {0} logs rolls from {1}",
                                        static_cast<int32_t>(waitings->size()) + 1,
                                        spawner != nullptr ? spawner->GetName() : GetName()));
    // Logs removed since they joined leave empty handles, which are skipped while the rest still
    // roll.
    for (const Engine::Ref<WoodLog>& log : *waitings)
        if (WoodLog* each = log.Get())
            each->StartRoll();
    StartRoll();
}

void WoodLog::StartRoll()
{
    StartRoutine("WaitToRoll", WaitToRoll());
}

// Each log waits for its own arrival, so the chain can be told to roll while its last log is still
// on its way.
Engine::Routine WoodLog::WaitToRoll()
{
    while (state != WoodLogState::waiting)
    {
        // A log hit while it grows or moves keeps its own course to the end position.
        if (state == WoodLogState::rolling)
            co_return;
        co_await Engine::NextFrame{};
    }
    // LinkPosition may have shifted the log while it waited, so x is set to the exact end spot
    // again before `origin` is taken. Roll measures from `origin` with tickTime, so both have to
    // be reset together.
    position = GetTransform()->Position();
    position.x = endPosition.x - Direction().x * totalLength * 0.5f;
    ApplyPosition();
    state = WoodLogState::rolling;
    origin = GetTransform()->Position();
    tickTime = 0.0f;
    startJump = true;
    jumpTime = 0.0f;
}

// The burst and the switched-off capsule happen on each peer that sees the contact, while the
// knockback is left to the one peer for which HitCountsHere holds, so a character is not pushed
// twice.
void WoodLog::OnTriggerEnter(Engine::Collider& other)
{
    AdvancedWalkerController* walker = HittableWalker(*other.GetSceneObject());
    if (walker == nullptr)
        return;
    Engine::SceneObject* character = walker->GetSceneObject();
    if (WoodBroken* model = GetComponentInParent<WoodBroken>(true))
    {
        // The pieces fly from the spot on the character's body nearest to the log. Without a
        // collider on the character's own object, its position has to do.
        const Engine::Collider* body = character->GetComponent<Engine::Collider>();
        model->CompleteToBroken(body != nullptr ? body->ClosestPoint(GetTransform()->Position())
                                                : character->GetTransform()->Position());
    }
    if (Engine::CapsuleCollider* capsule = GetSceneObject()->GetComponent<Engine::CapsuleCollider>())
        capsule->SetEnabled(false);
    // A burst log is removed after a delay, perhaps before it is fully grown. Spawning the
    // successor now keeps the chain from ending early, and SpawnNextWood itself holds back
    // anywhere but on the server.
    if (state == WoodLogState::growing)
        SpawnNextWood();
    if (character->GetComponent<PlayerBase>() == nullptr || !HitCountsHere(*walker))
        return;
    // A rolling log pushes down the slope, the way it travels. One that is still growing, moving
    // or waiting has no such motion, so the push goes along world back.
    const Vector3 back = state == WoodLogState::rolling ? slopeDirection : Vector3::Back();
    walker->StartRoutine(AwcExtend4WoodLog::AddContinuousSpeedToChar(
        Engine::Ref<AdvancedWalkerController>(walker), back, setBackPower, setBackTime, setBackSpeed));
    for (Engine::Collider* collider : GetSceneObject()->GetComponents<Engine::Collider>())
        collider->SetEnabled(false);
    GameSoundPlayer::Play(SoundType::Collide, GetTransform()->Position());
}

// ---------------- WoodLogCleaner ----------------

void WoodLogCleaner::OnTriggerEnter(Engine::Collider& other)
{
    // The model is looked for on the touching object itself, not among its parents as WoodLog
    // does, so a collider on a child of the log does not set it off.
    if (WoodBroken* model = other.GetSceneObject()->GetComponent<WoodBroken>())
        model->CompleteToBroken(other.ClosestPoint(GetTransform()->Position()));
}

// ---------------- WoodLogSpawner ----------------

void WoodLogSpawner::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("isFinal", isFinal);
    f.Field("normalWoodLogTemplate", normalWoodLogTemplate);
    f.Field("elasticWoodLogTemplate", elasticWoodLogTemplate);
    f.Field("elasticLengthRatio", elasticLengthRatio);
    f.Field("beforeStart", beforeStart);
    f.Field("normalInterval", normalInterval);
    f.Field("elasticInterval", elasticInterval);
    f.Field("onebyoneInterval", onebyoneInterval);
    f.Field("interval", interval);
    f.Field("hideWoodLogs", hideWoodLogs);
    f.Field("inverseSide", inverseSide);
}

// Waits beforeStart, settles once which kind of chains this spawner makes, then starts at most one
// chain per call. With the default values the first chain comes after about 6 s for normal logs
// and 8 s for alternating ones, since a full interval follows the initial delay.
void WoodLogSpawner::UpdateGearOrientation(float deltaTime)
{
    tickTime += deltaTime;
    if (!start)
    {
        if (tickTime <= beforeStart)
            return;
        // The surplus is kept rather than set to zero, so late frames do not add up to a slower
        // rhythm: at 5.1 s with a delay of 5, the first interval already has 0.1 s behind it.
        tickTime -= beforeStart;
        start = true;
        if (Engine::Random::Range(0, 2) == 1)
        {
            type = WoodLogsType::NormalOnly;
            elastic = false;
            // Either branch overwrites `interval`, so the value loaded from the level does not
            // outlast the start.
            interval = normalInterval;
        }
        else
        {
            type = WoodLogsType::OneByOne;
            elastic = Engine::Random::Range(0, 2) == 1;
            interval = onebyoneInterval;
        }
    }
    if (tickTime <= interval)
        return;
    tickTime -= interval;
    SpawnFirstWoodLog(elastic);
    // The first kind is drawn at random, and from then on normal and elastic chains take turns.
    if (type == WoodLogsType::OneByOne)
        elastic = !elastic;
}

void WoodLogSpawner::HideBlocks(Engine::SceneObject& log) const
{
    if (!hideWoodLogs)
        return;
    // Only the renderer is switched off, so a hidden block keeps its colliders and the log can
    // still be hit.
    for (Engine::Renderer* renderer : log.GetComponentsInChildren<Engine::Renderer>(true))
        if (renderer->CompareTag(kStageBlockTag))
            renderer->SetEnabled(false);
}

Engine::SceneObject* WoodLogSpawner::SpawnLog(const std::string& templateName, Engine::Transform& parent)
{
    if (!isServer() || templateName.empty())
        return nullptr;
    // The turn about z lays the log on its side, so its y axis, along which Grow scales it, runs
    // sideways in the world.
    Engine::SceneObject* log =
        CorvidNetwork::Instantiate(templateName, parent.Position(), Quaternion::Euler(0.0f, 0.0f, 90.0f));
    if (log == nullptr)
        return nullptr;
    log->GetTransform()->SetParent(&parent);
    log->SetActive(true);
    RPCSetParent(*log);
    // Zero is relative to the parent, so this has to come after SetParent to put the log at the
    // spawner.
    log->GetTransform()->SetLocalPosition(Vector3::Zero());
    HideBlocks(*log);
    return log;
}

// Spawns the head of a chain and gives it the end position from which the successors work out
// theirs. Returns null off the server, or when the template name is empty or cannot be
// instantiated.
Engine::SceneObject* WoodLogSpawner::SpawnFirstWoodLog(bool elasticLog)
{
    Engine::SceneObject* log =
        SpawnLog(elasticLog ? elasticWoodLogTemplate : normalWoodLogTemplate, *GetTransform());
    if (log == nullptr)
        return nullptr;
    const Engine::CapsuleCollider* capsule = FirstCapsule(*log);
    // Measured before the scale is reduced below, so this is the length of the whole template and
    // not of one piece.
    const float length =
        capsule != nullptr ? capsule->GetTransform()->LossyScale().y * capsule->Height() : 0.0f;
    float d = 0.0f;
    // An elastic chain fills about two thirds of the length, so the random third decides where the
    // gap is. For a length of 9 its front stops either at 9 or at 6.
    if (elasticLog && Engine::Random::Range(0, 2) == 1)
        d = length / 3.0f;
    const Vector3 direction = inverseSide ? Vector3::Right() : Vector3::Left();
    float factor = 1.0f;
    if (isFinal)
        factor = elasticLog ? elasticLengthRatio : 1.0f;
    else
        factor = elasticLog ? elasticLengthRatio * 0.5f : 0.33333334f;
    const Vector3 scale = log->GetTransform()->LocalScale();
    log->GetTransform()->SetLocalScale({scale.x, scale.y * factor, scale.z});
    if (WoodLog* wood = log->GetComponent<WoodLog>())
    {
        // These have to be set before the log's OnBegin, which computes distance and speed from
        // endPosition.
        wood->endPosition = GetTransform()->Position() + direction * (length - d);
        wood->inverseSide = inverseSide;
        wood->woodIndex = 0;
    }
    return log;
}

void WoodLogSpawner::RPCSetParent(Engine::SceneObject& log)
{
    // The view's id is sent because an object pointer means nothing on another peer; ClientSetWood
    // turns the id back into that peer's own copy.
    if (const auto* view = log.GetComponent<CorvidNetworkView>())
        ClientRpc("ClientSetWood", Args(view->ViewID()));
}

void WoodLogSpawner::ClientSetWood(int32_t viewId)
{
    // A host set its log up as the server already.
    if (isServer())
        return;
    CorvidNetworkView* view = CorvidNetwork::GetNetworkView(viewId);
    // The id may be unknown on this peer or belong to something that is not a log, and then
    // nothing is re-parented.
    if (view == nullptr || view->GetComponent<WoodLog>() == nullptr)
        return;
    Engine::SceneObject* log = view->GetSceneObject();
    log->GetTransform()->SetParent(GetTransform());
    log->SetActive(true);
    const Vector3 scale = log->GetTransform()->LocalScale();
    log->GetTransform()->SetLocalScale({scale.x, 1.0f, scale.z});
}

void WoodLogSpawner::RpcSpawnWoodLog(bool elasticLog)
{
    ClientRpc("RpcSpawnWoodLogClient", Args(elasticLog));
}

void WoodLogSpawner::RpcSpawnWoodLogClient(bool elasticLog)
{
    // Spawning is the server's: a phone's network instantiate of a log is refused by the room.
    if (isServer())
        return;
    SpawnFirstWoodLog(elasticLog);
}

// ---------------- WoodLogSimple ----------------

Quaternion WoodLogSpawnerSimple::TemplateRotation(const std::string& name)
{
    if (name.empty())
        return Quaternion::Identity();
    const std::shared_ptr<const Engine::ObjectTemplate> loaded =
        FrameWork::ResourceLoader::Store().LoadTemplate(FrameWork::ResourceLoader::Resolve(name));
    return loaded ? loaded->Root().rotation : Quaternion::Identity();
}

void WoodLogSimple::Fields(Engine::FieldVisitor& f)
{
    _CorvidGearBase::Fields(f);
    f.Field("rotationSpeed", rotationSpeed);
    f.Field("rollSpeed", rollSpeed);
    f.Field("flySpeed", flySpeed);
    f.Field("fallSpeed", fallSpeed);
    f.Field("setBackPower", setBackPower);
}

void WoodLogSimple::InitGearServer()
{
    if (PY_root)
        originalPos = PY_root->GetTransform()->Position();
}

void WoodLogSimple::InitGearClient()
{
    if (PY_root)
        originalPos = PY_root->GetTransform()->Position();
    // Hanging PR_root under PY_root makes it follow the turning and resetting applied to PY_root.
    // The comparison is there because both may be the same object, which cannot be its own parent.
    if (PR_root && PY_root && PR_root.Get() != PY_root.Get())
        PR_root->GetTransform()->SetParent(PY_root->GetTransform());
}

void WoodLogSimple::Trigger()
{
    ClientRpc("RpcTrigger");
    // The bots live on the server: its copy rolls too, so they meet the log there. A host rolls
    // through its own call.
    if (isServerOnly())
        DoTrigger();
    HazardLog::Acted("WoodLogSimple", *this, "rolls");
}

void WoodLogSimple::RpcTrigger()
{
    DoTrigger();
}

// The server removes the log for all peers over the network, while elsewhere just the local copy
// goes.
void WoodLogSimple::RemoveSelf()
{
    if (isServer())
        CorvidNetwork::Destroy(GetSceneObject());
    else
        Engine::Object::Destroy(GetSceneObject());
}

// Acts only on a waiting log, so a repeated trigger neither restarts the roll nor changes its
// direction. A log without a rigid body cannot roll and is removed.
void WoodLogSimple::DoTrigger()
{
    if (state != State::waiting)
        return;
    state = State::rolling;
    rigid = GetSceneObject()->GetComponentInChildren<Engine::Rigidbody>(true);
    if (!rigid)
    {
        RemoveSelf();
        return;
    }
    // The direction is fixed at release, so later turning of the log does not bend its path.
    forward = GetTransform()->Forward();
    // Forces have no effect on a kinematic body, so this must be off before OnPhysicsStep starts
    // pushing. ResetGear turns it on again.
    rigid->SetIsKinematic(false);
}

// Holds minimum speeds forward and downward by adding just the missing part as a velocity change,
// which does not depend on mass. With a target of 3, a forward speed of 1 gets 2 more and a
// backward speed of 1 gets 4, while a speed of 5 is left alone, as nothing here brakes the log.
void WoodLogSimple::OnPhysicsStep()
{
    Engine::Rigidbody* body = rigid.Get();
    if (state != State::rolling || body == nullptr || !PY_root || !PY_root->ActiveInHierarchy())
        return;
    const float step = Engine::Time::FixedDeltaTime();
    Engine::Transform* root = PY_root->GetTransform();
    root->SetRotation(Quaternion::AngleAxis(rotationSpeed * step, GetTransform()->Right()) *
                      root->Rotation());
    const Vector3 velocity = body->Velocity();
    const float s = inAir ? flySpeed : rollSpeed;
    const float v = Vector3::Dot(velocity, forward);
    if (v <= 0.0f)
        body->AddForce(forward * (s + std::abs(v)), Engine::ForceMode::VelocityChange);
    else if (v < s)
        body->AddForce(forward * (s - v), Engine::ForceMode::VelocityChange);
    // The same rule for falling: a log rising at 2 with fallSpeed 3 gets 5 downward. The pull also
    // acts on the ground, which keeps the log pressed to it.
    const float w = Vector3::Dot(velocity, Vector3::Down());
    if (w <= 0.0f)
        body->AddForce(Vector3::Down() * (fallSpeed + std::abs(w)), Engine::ForceMode::VelocityChange);
    else if (w < fallSpeed)
        body->AddForce(Vector3::Down() * (fallSpeed - w), Engine::ForceMode::VelocityChange);
}

void WoodLogSimple::OtherEnter(Engine::SceneObject& object)
{
    if (object.GetLayer() == kGroundLayer && inAir)
        inAir = false;
}

// Only the first time the log leaves the ground counts. Its forward speed is cancelled there, so
// it drops off the edge, and the following physics steps bring it up to flySpeed. Later exits
// change nothing until ResetGear sets firstExit again.
void WoodLogSimple::OtherExit(Engine::SceneObject& object)
{
    if (object.GetLayer() != kGroundLayer || !firstExit)
        return;
    firstExit = false;
    inAir = true;
    if (Engine::Rigidbody* body = rigid.Get())
        body->AddForce(-forward * std::abs(Vector3::Dot(body->Velocity(), forward)),
                       Engine::ForceMode::VelocityChange);
}

AdvancedWalkerController* WoodLogSimple::GetCharacter(Engine::SceneObject& object)
{
    // The tag and the walker must both be on the touching object itself; parents are not searched
    // here.
    if (!object.CompareTag(GearCommon::kPlayerTag))
        return nullptr;
    AdvancedWalkerController* walker = object.GetComponent<AdvancedWalkerController>();
    if (walker == nullptr || walker->IsInvincible() || !walker->Enabled())
        return nullptr;
    return walker;
}

void WoodLogSimple::SelfEnter(Engine::SceneObject& characterObject)
{
    if (AdvancedWalkerController* walker = characterObject.GetComponent<AdvancedWalkerController>())
        walker->addVelocityChangeIgnoreMass(forward * setBackPower);
    HazardLog::ActedOnce(told, "WoodLogSimple", *this, "hit", characterObject);
    GameSoundPlayer::Play(SoundType::Collide, GetTransform()->Position());
}

// Takes a rolling log back to its waiting state, so that it can be triggered again. A log that was
// never released is left alone, and one that has lost its body is removed.
void WoodLogSimple::ResetGear()
{
    _CorvidGearBase::ResetGear();
    if (state != State::rolling)
        return;
    Engine::Rigidbody* body = rigid.Get();
    if (body == nullptr)
    {
        RemoveSelf();
        return;
    }
    state = State::waiting;
    firstExit = true;
    inAir = false;
    // The velocity is cleared while the body is still dynamic, because a kinematic body does not
    // take a velocity; otherwise old motion could return at the next release.
    body->SetVelocity(Vector3::Zero());
    body->SetIsKinematic(true);
    if (PY_root)
    {
        PY_root->GetTransform()->SetPosition(originalPos);
        PY_root->SetActive(true);
    }
    if (PR_root)
        PR_root->SetActive(true);
}

// ---------------- WoodLogSpawnerSimple ----------------

void WoodLogSpawnerSimple::Fields(Engine::FieldVisitor& f)
{
    _CorvidGearBase::Fields(f);
    f.Field("woodLogSimple", woodLogSimple);
    f.Field("startDelay", startDelay);
    f.Field("startInterval", startInterval);
    f.Field("minInterval", minInterval);
    f.Field("speedUpTime", speedUpTime);
    f.Field("speedUpInterval", speedUpInterval);
    f.Field("maxLiveObjects", maxLiveObjects);
}

void WoodLogSpawnerSimple::OnStartServer()
{
    _CorvidGearBase::OnStartServer();
    // Zero means not registered, so a repeated server start adds no second listener, which would
    // run two sets of spawn routines.
    if (gameStartListener == 0)
    {
        // A handle rather than `this`: the event outlives levels whose teardown skips the hooks.
        gameStartListener = GameEventAdapter::OnServerGameStart.Add(
            [self = Engine::Ref<WoodLogSpawnerSimple>(this)]
            {
                if (WoodLogSpawnerSimple* spawner = self.Get())
                    spawner->HandleServerGameStart();
            });
    }
}

void WoodLogSpawnerSimple::OnDestroyed()
{
    if (gameStartListener != 0)
        GameEventAdapter::OnServerGameStart.Remove(gameStartListener);
    gameStartListener = 0;
    _CorvidGearBase::OnDestroyed();
}

void WoodLogSpawnerSimple::HandleServerGameStart()
{
    StartRoutine("WaitToStart", WaitToStart());
}

Engine::Routine WoodLogSpawnerSimple::WaitToStart()
{
    if (!isServer())
        co_return;
    co_await Engine::WaitForSeconds(startDelay);
    // Both routines read `interval` from the start, so it must be set before either runs:
    // WaitToSpeedUp would end at once if it found a value not above minInterval.
    interval = startInterval;
    StartRoutine("WaitToSpawn", WaitToSpawn());
    StartRoutine("WaitToSpeedUp", WaitToSpeedUp());
}

// Counts past handles of removed logs without erasing them, since the method is const; Spawn does
// the clearing.
size_t WoodLogSpawnerSimple::LiveCount() const
{
    return static_cast<size_t>(
        std::count_if(live.begin(), live.end(), [](const auto& log) { return log.Get() != nullptr; }));
}

// Makes room for a log, which WaitToSpawn then instantiates itself. Dead handles go first, so the
// size is the true count and the front is a live log, the oldest. With a limit of 20 and 20 alive,
// one is removed and the new one makes it 20 again; a limit of zero or less turns the cap off.
void WoodLogSpawnerSimple::Spawn()
{
    std::erase_if(live, [](const auto& log) { return log.Get() == nullptr; });
    // The level keeps spawning for as long as it runs: the oldest logs go once too many live.
    while (maxLiveObjects > 0 && live.size() >= static_cast<size_t>(maxLiveObjects))
    {
        if (!capLogged)
        {
            capLogged = true;
            Engine::Log::Warning(FrameWork::Format("{0}: {1} logs live, the oldest goes for each new one",
                                                   GetSceneObject()->GetName(), maxLiveObjects));
        }
        CorvidNetwork::Destroy(live.front().Get());
        live.pop_front();
    }
}

Engine::Routine WoodLogSpawnerSimple::WaitToSpawn()
{
    // The logs come out turned as their template is: that turn is the way they roll.
    const Quaternion turn = TemplateRotation(woodLogSimple);
    while (true)
    {
        Spawn();
        Engine::SceneObject* log =
            woodLogSimple.empty()
                ? nullptr
                : CorvidNetwork::Instantiate(woodLogSimple, GetTransform()->Position(), turn);
        // The log is triggered a frame later and may be gone by then, so a handle is kept across
        // the wait, not the raw pointer.
        Engine::Ref<Engine::SceneObject> spawnedLog(log);
        if (log != nullptr)
        {
            log->GetTransform()->SetParent(GetTransform());
            live.push_back(spawnedLog);
        }
        co_await Engine::NextFrame{};
        if (Engine::SceneObject* object = spawnedLog.Get())
            if (WoodLogSimple* simple = object->GetComponent<WoodLogSimple>())
                simple->Trigger();
        // `interval` is read afresh each round, so a change by WaitToSpeedUp takes effect from the
        // next wait on, not during one already running.
        co_await Engine::WaitForSeconds(interval);
    }
}

// Shortens the spawn interval step by step and stops at the minimum. From 3 with steps of 0.75 and
// a minimum of 1 it goes to 2.25, then 1.5, then 0.75, which is raised to 1 before the routine
// ends.
Engine::Routine WoodLogSpawnerSimple::WaitToSpeedUp()
{
    while (interval > minInterval)
    {
        co_await Engine::WaitForSeconds(speedUpInterval);
        interval -= speedUpTime;
        if (interval < minInterval)
        {
            interval = minInterval;
            co_return;
        }
    }
}

} // namespace Wobbly
