/*
 * Moves a chasing monster on every peer and decides on the server whom it has eaten. Two start
 * paths, the server's wait for play and the client's game-start event, end in Init, and Move does
 * nothing before that. Each peer then moves its own copy, while the server's setters push
 * direction, position and speed to the clients. CheckPlayers feeds the eating chain of
 * EatOnePerson and FullAndWait, and virtual hooks let the two subclasses react to a catch, a stop
 * or a stage entry.
 */
#include "gear/modes/survive/Monster.h"

#include "engine/animation/Animator.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Random.h"
#include "framework/audio/GameSoundPlayer.h"
#include "framework/loading/ResourceLoader.h"
#include "gear/core/FloorGearLinks.h"
#include "gear/core/GearFactory.h"
#include "gear/core/SingleWayDoor.h"
#include "gear/modes/survive/Hotstage.h"
#include "gear/modes/survive/SurviveLinks.h"
#include "match/common/GameEventAdapter.h"
#include "net/room/wire/Value.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerManager.h"

#include <cmath>

namespace Wobbly
{

using Corvid::Network::ObjectArray;
using Corvid::Network::Value;
using Engine::Vector3;

namespace
{
Value V(Vector3 v)
{
    return Value(Corvid::Network::CorvidVector3{v.x, v.y, v.z});
}

// Guards the client calls: one NaN or infinity written into the position would stay there, since
// Move only adds to it.
bool Finite(Vector3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

// ---------------- start ----------------

ChasingMonster::~ChasingMonster()
{
    if (_subscribed)
        GameEventAdapter::OnClientGameStart.Remove(_clientStart);
}

void ChasingMonster::InitGearServer()
{
    _serverStarted = true;
    StartRoutine("WaitToInit", WaitToInit());
}

void ChasingMonster::OnActivated()
{
    CorvidGearBase::OnActivated();
    // The level hides the monster until play starts, and hiding it ends the wait of its server start.
    if (_serverStarted && !hasStarted)
    {
        StopRoutine("WaitToInit");
        StartRoutine("WaitToInit", WaitToInit());
    }
}

void ChasingMonster::InitGearClient()
{
    ClientStart();
    // A repeated client start runs ClientStart again but must not add a second handler, because
    // only one id is kept for removal.
    if (_subscribed)
        return;
    // The event can outlive the monster, so the callback holds a Ref and does nothing once that
    // yields null.
    Engine::Ref<ChasingMonster> self(this);
    _clientStart = GameEventAdapter::OnClientGameStart.Add(
        [self]
        {
            if (ChasingMonster* monster = self.Get())
                monster->Init();
        });
    _subscribed = true;
}

Engine::Routine ChasingMonster::WaitToInit()
{
    co_await Engine::WaitUntil([] { return SurviveFlow::IsGaming(); });
    Init();
    if (checkPlayerPosition)
        StartRoutine("CheckPlayersPosition", CheckPlayersPosition());
}

// On a host both start paths can reach this, so it has to bear a second run: the flag and the
// roots get the same values again, and the sweat routine is stopped before it starts anew.
void ChasingMonster::Init()
{
    hasStarted = true;
    if (Engine::SceneObject* root = PY_root.Get())
        root->SetActive(true);
    if (!isClient())
        return;
    if (Engine::SceneObject* root = PR_root.Get())
        root->SetActive(true);
    StopRoutine("UpdateSweating");
    StartRoutine("UpdateSweating", UpdateSweating());
}

// ---------------- motion ----------------

void ChasingMonster::Move(float deltaTime)
{
    if (!hasStarted)
        return;
    float step = deltaTime;
    // With beforeStart 5, tickTime 4.99 and a frame of 0.02, tickTime becomes 5.01 and step 0.03:
    // 0.01 of overshoot plus the frame.
    if (tickTime < beforeStart)
    {
        tickTime += deltaTime;
        if (tickTime <= beforeStart)
            return;
        // The frame that ends the wait moves by its overshoot plus the frame's time.
        step = tickTime - beforeStart + deltaTime;
        WaitOver();
    }
    Engine::Transform* own = GetTransform();
    // The direction is not normalised here, so its length scales the speed and a zero vector holds
    // the monster still.
    own->SetPosition(own->Position() + direction * (step * speed));
}

void ChasingMonster::UpdateGearOrientation(float deltaTime)
{
    Move(deltaTime);
}

void ChasingMonster::UpdateGearPresentation(float deltaTime)
{
    // A host moves it once, as the server.
    if (isServer())
        return;
    Move(deltaTime);
}

void ChasingMonster::SetDirection(Vector3 value)
{
    // On a client this changes the local copy alone. The server adds its position to the message,
    // so each direction change also corrects any drift in the clients' own movement.
    direction = value;
    if (isServer())
        FloorGear::ClientRpc(*this, "RpcSetDirectionClient",
                             Value(ObjectArray{{V(value), V(GetTransform()->Position())}}));
}

void ChasingMonster::SetSpeed(float value)
{
    speed = value;
    if (isServer())
        FloorGear::ClientRpc(*this, "RpcSetSpeedClient", Value(ObjectArray{{Value(value)}}));
}

void ChasingMonster::AddSpeed(int32_t key)
{
    if (!accelerations.empty())
    {
        // Walks the list in a ring and restarts at 0 if the index lies outside it. With
        // accelerations {0.5, 0.3}, three entries add 0.5, 0.3 and 0.5.
        stageNum = stageNum >= 0 && static_cast<size_t>(stageNum) < accelerations.size() ? stageNum : 0;
        speed += accelerations[static_cast<size_t>(stageNum)];
        stageNum = (stageNum + 1) % static_cast<int32_t>(accelerations.size());
    }
    // A new key starts at 0 and the count rises only after use. With acceleration 0.2, the first
    // entry for a key adds 0, the second 0.2 and the third 0.4.
    int32_t& entries = stageCount[key];
    speed += acceleration * static_cast<float>(entries);
    ++entries;
    // Sends the resulting speed, not the increase, so a client replaces its value and needs no
    // counts of its own.
    if (isServer())
        FloorGear::ClientRpc(*this, "RpcSetSpeedClient", Value(ObjectArray{{Value(speed)}}));
}

void ChasingMonster::EnterStage(Hotstage& stage)
{
    lastStage = Engine::Ref<Hotstage>(&stage);
    nextStage = Engine::Ref<Hotstage>(stage.NextStage());
    SetDirection(stage.NextDirection());
    AddSpeed(static_cast<int32_t>(stage.NextType()));
}

void ChasingMonster::RpcSetDirectionClient(Vector3 value, Vector3 position)
{
    if (isServer() || !Finite(value) || !Finite(position))
        return;
    direction = value;
    GetTransform()->SetPosition(position);
}

void ChasingMonster::RpcSetSpeedClient(float value)
{
    if (isServer() || !std::isfinite(value))
        return;
    speed = value;
}

// ---------------- eating ----------------

Engine::Routine ChasingMonster::CheckPlayersPosition()
{
    while (true)
    {
        // Waiting first puts the first check one interval after the start. The loop ends for good
        // once play is over.
        co_await Engine::WaitForSeconds(kCheckInterval);
        if (!SurviveFlow::IsGaming())
            co_return;
        CheckPlayers();
    }
}

void ChasingMonster::CheckPlayers()
{
    PlayerManager* roster = PlayerManager::Instance();
    if (roster == nullptr)
        return;
    const Vector3 own = GetTransform()->Position();
    // Collected first: an elimination changes the roster's list.
    _caught.clear();
    for (PlayerBase* character : roster->PlayingPlayerList())
    {
        if (character == nullptr)
            continue;
        const Vector3 at = character->GetTransform()->Position();
        // Only z and y count, whichever way the monster is heading. With the monster at z 50, a
        // player at z 46.9 is caught and one at exactly 47 is not.
        if (at.z + kBehind < own.z || own.y > at.y + kBelow)
            _caught.push_back(character);
    }
    for (PlayerBase* character : _caught)
    {
        // The eat is counted before KillPlayer, because EatStage still has to ask the stages about
        // this character.
        EatOnePerson(*character);
        Caught(*character);
        if (ISurviveFlow* flow = ISurviveFlow::Current())
            flow->KillPlayer(*character);
    }
    _caught.clear();
}

Hotstage* ChasingMonster::EatStage(PlayerBase& character) const
{
    Hotstage* last = lastStage.Get();
    Hotstage* next = nextStage.Get();
    // Once a stage has been entered, a character not yet through it counts there, and one further
    // on counts for the next stage, which may be null. Before any entry only the next stage can be
    // charged.
    if (last != nullptr)
        return !last->personThroughStage(&character) ? last : next;
    if (next != nullptr && !next->personThroughStage(&character))
        return next;
    return nullptr;
}

void ChasingMonster::EatOnePerson(PlayerBase& character)
{
    if (!isServer())
        return;
    Hotstage* stage = EatStage(character);
    if (stage != nullptr && stage->stageIndex >= 0 &&
        static_cast<size_t>(stage->stageIndex) < eatAndWaitings.size())
    {
        Engine::Vector2& entry = eatAndWaitings[static_cast<size_t>(stage->stageIndex)];
        // x holds the eats left and y the seconds to stop. With (2, 3), the first eat leaves 1,
        // the second leaves 0 and starts a 3 second stop, and the third leaves -1 and starts
        // nothing. The equality test relies on x being a whole number.
        entry.x -= 1.0f;
        if (entry.x == 0.0f)
            StartRoutine("FullAndWait", FullAndWait(entry.y, Engine::Ref<Hotstage>(stage)));
    }
    AfterEat();
}

// The stage is held as a Ref because it can be destroyed during the wait, so the hooks may be
// handed null. The speed is read before SetSpeed overwrites it with 0.
Engine::Routine ChasingMonster::FullAndWait(float seconds, Engine::Ref<Hotstage> stage)
{
    FullBegin(stage.Get());
    const float remembered = speed;
    SetSpeed(0.0f);
    co_await Engine::WaitForSeconds(seconds);
    FullEnd(stage.Get());
    SetSpeed(remembered);
}

// ---------------- sweat ----------------

Engine::Routine ChasingMonster::UpdateSweating()
{
    // Players are gathered once per run of the routine; one that is destroyed later reads as null
    // below and is skipped.
    _players.clear();
    for (Engine::SceneObject* player : Engine::SceneObject::FindObjectsWithTag("Player"))
        _players.emplace_back(player);
    if (!sweatingTemplate.empty() && !_sweatTemplate)
        _sweatTemplate = FrameWork::ResourceLoader::Store().LoadTemplate(
            FrameWork::ResourceLoader::Resolve(sweatingTemplate));
    auto drop = [this]
    {
        if (_sweat != nullptr)
            if (GearFactory* factory = GearFactory::Instance())
                factory->ReturnEffectInstance(_sweat);
        _sweat = nullptr;
        _sweatOver = Engine::Ref<Engine::SceneObject>();
    };
    while (true)
    {
        co_await Engine::WaitForSeconds(kSweatInterval);
        if (_players.empty() || !_sweatTemplate)
            co_return;
        int existing = 0;
        Engine::SceneObject* hindmost = nullptr;
        for (const Engine::Ref<Engine::SceneObject>& player : _players)
        {
            Engine::SceneObject* object = player.Get();
            if (object == nullptr)
                continue;
            ++existing;
            if (hindmost == nullptr ||
                object->GetTransform()->Position().z < hindmost->GetTransform()->Position().z)
                hindmost = object;
        }
        if (existing < 2)
        {
            drop();
            co_return;
        }
        // Without this the effect would be returned and generated again every 0.1 s.
        if (hindmost == _sweatOver.Get())
            continue;
        // Must come before _sweatOver is set, since drop clears it.
        drop();
        _sweatOver = Engine::Ref<Engine::SceneObject>(hindmost);
        if (GearFactory* factory = GearFactory::Instance())
        {
            Engine::Transform* over = hindmost->GetTransform();
            _sweat = factory->GenerateEffect(_sweatTemplate.get(), over->Position() + Vector3::Up() * 2.0f,
                                             over->Rotation(), over);
        }
    }
}

void ChasingMonster::Fields(Engine::FieldVisitor& f)
{
    f.Field("beforeStart", beforeStart);
    f.Field("speed", speed);
    f.Field("sweatingTemplate", sweatingTemplate);
    f.Field("checkPlayerPosition", checkPlayerPosition);
    f.Field("direction", direction);
    f.Field("eatAndWaitings", eatAndWaitings);
    f.Field("acceleration", acceleration);
    f.Field("accelerations", accelerations);
    CorvidGearBase::Fields(f);
}

// ---------------- Monster ----------------

void Monster::WaitOver()
{
    if (_endWait)
        return;
    // Each peer reaches this through its own Move, so the animation is played locally and nothing
    // is sent. The flag keeps a later call from starting the run again.
    _endWait = true;
    RpcDoAnimator("Run");
}

void Monster::Caught(PlayerBase& character)
{
    GameSoundPlayer::Play(SoundType::Assault, character.GetTransform());
}

void Monster::AfterEat()
{
    if (Hotstage* next = nextStage.Get())
        if (SingleWayDoorTrigger* trigger = next->DoorTrigger())
            trigger->ShowHotStageBlocks();
}

void Monster::Attack(const char* state, bool open)
{
    // Runs on the server; a host also shows the attack volume itself.
    DoAnimator(state);
    RpcDoAnimator(state);
    OpenColliderArea(open);
    if (isClient())
        if (Engine::SceneObject* area = ColliderArea.Get())
            area->SetActive(open);
}

void Monster::FullBegin(Hotstage*)
{
    Attack("Attack", true);
}

void Monster::FullEnd(Hotstage*)
{
    Attack("Run", false);
}

void Monster::DoAnimator(const std::string& state)
{
    FloorGear::ClientRpc(*this, "RpcDoAnimator", Value(ObjectArray{{Value(state)}}));
}

void Monster::OpenColliderArea(bool open)
{
    FloorGear::ClientRpc(*this, "RpcOpenColliderArea", Value(ObjectArray{{Value(open)}}));
}

void Monster::RpcDoAnimator(const std::string& state)
{
    const int32_t hash = Engine::Animator::StringToHash(state);
    for (Engine::Animator* animator : GetSceneObject()->GetComponentsInChildren<Engine::Animator>(true))
        for (int32_t layer = 0; layer < animator->LayerCount(); ++layer)
            if (animator->HasState(layer, hash))
            {
                // The random start offset keeps several animators out of step. The break leaves
                // only the layer loop, so each animator plays the state on its first layer that
                // has it.
                animator->Play(hash, layer, Engine::Random::Value());
                break;
            }
}

void Monster::RpcOpenColliderArea(bool open)
{
    if (Engine::SceneObject* area = ColliderArea.Get())
        area->SetActive(open);
}

void Monster::Fields(Engine::FieldVisitor& f)
{
    ChasingMonster::Fields(f);
    f.Field("ColliderArea", ColliderArea);
}

// ---------------- MonsterLevel31 ----------------

void MonsterLevel31::ClientStart()
{
    if (Engine::SceneObject* root = PY_root.Get())
        root->SetActive(false);
    if (Engine::SceneObject* root = PR_root.Get())
        root->SetActive(false);
}

void MonsterLevel31::FullBegin(Hotstage* stage)
{
    if (stage != nullptr)
        stage->OpenDoor();
}

void MonsterLevel31::EnterStage(Hotstage& stage)
{
    lastStage = Engine::Ref<Hotstage>(&stage);
    nextStage = Engine::Ref<Hotstage>(stage.NextStage());
    SetDirection(stage.NextDirection());
    // Replaces the speed before AddSpeed, so increases do not pile up from stage to stage, though
    // the entry counts do. With a stage speed of 4, acceleration 0.2 and an empty accelerations
    // list, the second entry of a kind runs at 4.2.
    SetSpeed(stage.NextMonsterSpeed());
    AddSpeed(static_cast<int32_t>(stage.NextType()));
}

} // namespace Wobbly
