/*
 * Moves a bull through its dash, drags the characters it touches, plays the warning and reports
 * contacts. ReadHome stores the home position that the dash, the return and the warning effect all
 * start from, so one of the init methods must run before any of them. The drag works from
 * displacement: CharacterEnter and SelfEnter set a reference position in a character's record, and
 * AddMovementToChar pushes by the change since then and moves the reference on. One tween member
 * serves both the dash and the warning effect, and IsWaiting reads its progress.
 */
#include "gear/modes/bump/Bumpper.h"

#include "engine/animation/Animator.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/math/MathText.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "framework/audio/GameSoundPlayer.h"
#include "gear/core/GearFactory.h"
#include "gear/modes/bump/BumpLinks.h"
#include "match/common/GameEventAdapter.h"
#include "match/logs/AcLogConvert.h"
#include "match/logs/Aclogger.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/sync/SyncTransform.h"
#include "player/character/Player.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"

#include <array>
#include <cmath>

namespace Wobbly
{

using Engine::Vector3;

void BumpProperty::Fields(Engine::FieldVisitor& f)
{
    f.Field("position", position);
    f.Field("ease", ease);
    f.Field("moveDuration", moveDuration);
}

Bumpper::~Bumpper() = default;

namespace
{
// Only child 0 is considered, so the order of children in the scene matters. A null transform or
// one without children gives null, which lets callers pass a missing parent straight in.
Engine::SceneObject* FirstChild(const Engine::Transform* transform)
{
    if (transform == nullptr || transform->ChildCount() == 0)
        return nullptr;
    Engine::Transform* child = transform->GetChild(0);
    return child != nullptr ? child->GetSceneObject() : nullptr;
}

Vector3 PositionOf(const Engine::Ref<Engine::SceneObject>& object)
{
    return object ? object->GetTransform()->Position() : Vector3::Zero();
}
} // namespace

// ---------------- start ----------------

void Bumpper::OnStartInit()
{
    CorvidGearBase::OnStartInit();
    Engine::Transform* own = GetTransform();
    // The door is the first child of the bull's parent, and the model is the bull's own first
    // child. Whatever is missing stays an empty reference, and its later users check for that.
    if (Engine::SceneObject* door = FirstChild(own->GetParent()))
        alarmDoorAnimator = door->GetComponent<Engine::Animator>();
    if (Engine::SceneObject* model = FirstChild(own))
    {
        bullModel = model;
        bullAnimator = model->GetComponent<Engine::Animator>();
    }
    collider = GetComponent<Engine::Collider>();
}

void Bumpper::ReadHome()
{
    // Home is wherever the physics root stands at this moment, so this must not run during a dash
    // or the bull would return to a point along its path.
    originPos = PositionOf(PY_root);
    offset = originPos - GetTransform()->Position();
    syncTrans = GetComponent<Corvid::Network::SyncTransform>();
}

void Bumpper::InitGearServer()
{
    ReadHome();
}

void Bumpper::InitGearClient()
{
    // Id 0 means not subscribed, which keeps a repeated init from adding a second callback.
    if (_gameStartSubscription == 0)
        _gameStartSubscription = GameEventAdapter::OnClientGameStart.Add([this] { StartRecordTime(); });
    ReadHome();
    // Hangs the one root under the other so that it follows the dash. When both are the same
    // object this is skipped, as an object cannot be its own parent.
    if (PR_root && PY_root && PR_root.Get() != PY_root.Get())
        PR_root->GetTransform()->SetParent(PY_root->GetTransform(), true);
}

void Bumpper::OnDestroyed()
{
    // Both the game start callback and the dash's completion callback capture `this`, so they have
    // to be gone before the bull is.
    if (_gameStartSubscription != 0)
        GameEventAdapter::OnClientGameStart.Remove(_gameStartSubscription);
    _gameStartSubscription = 0;
    tween.Kill();
    CorvidGearBase::OnDestroyed();
}

bool Bumpper::IsReadyToTrigger(float)
{
    return true;
}

// ---------------- dash ----------------

void Bumpper::StartMove(float duration)
{
    // The collider may still be off from the last dash, because a gate centre that hides the bull
    // also disables it. Without this the bull would cross the arena touching nobody.
    if (Engine::Collider* box = collider.Get())
        box->SetEnabled(true);
    Engine::SceneObject* root = PY_root.Get();
    if (root == nullptr)
        return;
    // The target is measured from home, not from the current position. A home of (5, 0, 0) and an
    // offset of (0, 0, 40) end the dash at (5, 0, 40).
    tween = Engine::Tweens::Move(root->GetTransform(), originPos + bumpperProperty.position, duration);
    tween.OnComplete([this] { OnDashComplete(); });
}

void Bumpper::OnDashComplete()
{
    if (Corvid::Network::SyncTransform* sync = syncTrans.Get())
        sync->FlagTeleport();
    // Home is set from the stored position rather than by subtracting the dash, so no error builds
    // up over many dashes.
    if (Engine::SceneObject* root = PY_root.Get())
        root->GetTransform()->SetPosition(originPos);
    if (Engine::Animator* model = bullAnimator.Get())
        model->Play("Idle");
}

Engine::Routine Bumpper::StartMoveIEnum(float delay, float duration)
{
    co_await Engine::WaitForSeconds(delay);
    // StartMove is virtual, so a derived bull's own dash also runs when it is started through the
    // delay.
    StartMove(duration);
}

void Bumpper::StartMoveDelayDuration(float delay, float duration)
{
    StartRoutine(StartMoveIEnum(delay, duration));
}

// ---------------- drag ----------------

void Bumpper::CharacterEnter()
{
    const Vector3 root = PositionOf(PY_root);
    for (auto& [key, record] : characters)
    {
        // A set anchor marks a record that already has its reference. Resetting that reference
        // would throw away displacement not yet applied to the character.
        if (record.anchor)
            continue;
        record.anchor = PY_root;
        record.preGearPos = root;
    }
}

void Bumpper::SelfEnter(Engine::SceneObject& characterObject)
{
    // Unlike CharacterEnter, this overwrites the reference even when the record has an anchor, so
    // the drag counts from the moment of entry.
    if (PlayerInfo* record = FindRecord(characterObject))
        record->preGearPos = PositionOf(PY_root);
}

void Bumpper::LogBump(PlayerInfo& record)
{
    Aclogger* log = Aclogger::instance;
    Engine::SceneObject* object = record.character.Get();
    if (log == nullptr || object == nullptr)
        return;
    Player* human = object->GetComponent<Player>();
    // Runs on every drag step, but the insert succeeds only once per character object, so each
    // player is counted and logged once by this bull. Characters without a Player are turned away
    // before the insert and never fill the set.
    if (human == nullptr || !alreadyAcPlayer.insert(object->GetInstanceId()).second)
        return;
    const std::shared_ptr<PlayerWrapper>& roster = human->PlayerWrap();
    if (roster)
        ++roster->Level8_13BumpCount;
    if (roster && roster->BasicInfo())
        log->AcLogLevel8Bump(ToAcLogProfile(*roster->BasicInfo()), object->GetTransform()->Position());
}

void Bumpper::AddMovementToChar(PlayerInfo& record, float)
{
    LogBump(record);
    AdvancedWalkerController* walker = record.awc.Get();
    Engine::SceneObject* root = PY_root.Get();
    if (walker == nullptr || root == nullptr)
        return;
    const Vector3 p = root->GetTransform()->Position();
    // With the default strength of 2, a root that moved 0.5 since the last step pushes the walker
    // 1.0 the same way. A root at rest adds nothing.
    walker->movePosition(walker->GetTransform()->Position() + (p - record.preGearPos) * _dashStrengh);
    // Moving the reference on makes the next step apply only new displacement; otherwise the whole
    // distance would be added again each step.
    record.preGearPos = p;
    GameSoundPlayer::Play(SoundType::Hit_Brutal, root->GetTransform());
}

// ---------------- warning ----------------

void Bumpper::StartAlarmEffectDelay(float delay)
{
    Invoke("StartAlarmEffect", delay, [this] { StartAlarmEffect(); });
}

Engine::Routine Bumpper::DoorRoutine(float firstDelay)
{
    // With the usual first delay of 0.3 seconds, the bull rears at 0, the door opens at 0.3, the
    // bull leaps at 0.6 and the door closes at 3.3. The references are read again after each wait,
    // since the objects may have gone meanwhile.
    if (Engine::Animator* model = bullAnimator.Get())
        model->Play("Ready");
    co_await Engine::WaitForSeconds(firstDelay);
    if (Engine::Animator* door = alarmDoorAnimator.Get())
        door->Play("Bumpper_Vertical_Open");
    co_await Engine::WaitForSeconds(0.3f);
    TriggerBullJump();
    co_await Engine::WaitForSeconds(2.7f);
    if (Engine::Animator* door = alarmDoorAnimator.Get())
        door->Play("Bumpper_Vertical_Close");
}

void Bumpper::StartAlarmEffect()
{
    if (!isClient())
        return;
    // Undoes the hiding done by the gate centre at the end of the previous dash.
    SetBullVisible(true);
    if (alarmDoorAnimator)
        StartRoutine("DoorRoutine", DoorRoutine(kDoorFirstDelay));
    if (alarmEffect.empty())
        return;
    // Loaded on the first warning and kept, so later warnings reuse the same template.
    if (!_alarmTemplate)
        _alarmTemplate = Engine::AssetStore::Main().LoadTemplate(alarmEffect);
    GearFactory* factory = GearFactory::Instance();
    if (!_alarmTemplate || factory == nullptr)
        return;
    // With the default offset of -4.49, a home at height 0 starts the effect at height -4.49.
    const Vector3 from = originPos + Vector3::Up() * alarmY_axisOffset;
    // The warning tiles recognise this effect as a Gear layer object without a parent; under a
    // parent it would be counted as a bull.
    Engine::SceneObject* effect =
        factory->GenerateEffect(_alarmTemplate.get(), from, _alarmTemplate->Root().rotation, nullptr);
    if (effect == nullptr)
        return;
    Engine::Ref<Engine::SceneObject> held(effect);
    // The effect covers the same offset as the dash but in its own alarmMoveDuration. Its callback
    // holds only a reference to the effect, which it checks before destroying.
    tween = Engine::Tweens::Move(effect->GetTransform(), from + bumpperProperty.position, alarmMoveDuration);
    tween.OnComplete(
        [held]
        {
            if (Engine::SceneObject* object = held.Get())
                Engine::Object::Destroy(object);
        });
}

void Bumpper::SetBullVisible(bool value)
{
    // Only the model is deactivated. The bull's own object stays active, so its dash and routines
    // carry on while it is hidden.
    if (Engine::SceneObject* model = bullModel.Get())
        model->SetActive(value);
    if (Engine::Collider* box = collider.Get())
        box->SetEnabled(value);
}

void Bumpper::TriggerBullJump()
{
    if (Engine::Animator* model = bullAnimator.Get())
        model->Play("Jump");
}

bool Bumpper::IsWaiting(float min, float max)
{
    if (!tween)
        return false;
    // Half of a cycle belongs to index 0 and half to the others. At 40% of the tween the phase is
    // 0.2, or 0.7 for index 0. Both bounds are exclusive, and without a tween the answer is false.
    float phase = tween.ElapsedDirectionalPercentage() * 0.5f;
    if (_index == 0)
        phase += 0.5f;
    return min < phase && phase < max;
}

// ---------------- presentation and analytics ----------------

void Bumpper::StartRecordTime()
{
    gameTime = 0.0f;
}

void Bumpper::ReportContact(const Engine::SceneObject& character)
{
    IBumpAnalytics& analytics = IBumpAnalytics::Current();
    // The character must have a Player, which the caller has checked. A missing roster is reported
    // as role 0, and the time loses its fraction, so 12.9 is sent as 12.
    const Player* human = character.GetComponent<Player>();
    const std::shared_ptr<PlayerWrapper>& roster = human->PlayerWrap();
    const std::array<AnalyticsParam, 4> parameters{{
        {"BattleId", std::to_string(analytics.BattleId())},
        {"GameTime", std::to_string(static_cast<int32_t>(gameTime))},
        {"Location", Engine::ToString(character.GetTransform()->Position())},
        {"RoleId", std::to_string(roster ? roster->RoleId() : 0u)},
    }};
    analytics.Send(IBumpAnalytics::kBullContactEvent, parameters);
}

void Bumpper::UpdateGearPresentation(float deltaTime)
{
    CorvidGearBase::UpdateGearPresentation(deltaTime);
    // The clock starts at -1 and stands still until StartRecordTime sets it to 0. It runs in every
    // kind of flow, while the reports below need a bump flow.
    if (gameTime >= 0.0f)
        gameTime += deltaTime;
    const IBumpFlow* flow = IBumpFlow::Current();
    if (flow == nullptr || !flow->IsBumpFlow())
        return;
    for (auto& [key, record] : characters)
    {
        const Engine::SceneObject* object = record.character.Get();
        if (object == nullptr || object->GetComponent<Player>() == nullptr)
            continue;
        // A player's first contact is reported at once and starts a timer at 0. With frames of
        // 0.25 seconds the next report comes on the fifth frame, at 1.25, because 1.0 does not
        // exceed the interval.
        auto [timer, first] = playerCanAnalytics.try_emplace(key, 0.0f);
        if (first)
        {
            ReportContact(*object);
            continue;
        }
        timer->second += deltaTime;
        if (timer->second > kAnalyticsInterval)
        {
            timer->second = 0.0f;
            ReportContact(*object);
        }
    }
}

void Bumpper::SelfExit(Engine::SceneObject& characterObject)
{
    CorvidGearBase::SelfExit(characterObject);
    auto it = playerCanAnalytics.find(characterObject.GetInstanceId());
    // The entry is kept with its timer at 0 rather than erased. Erasing it would make a player who
    // steps out and back in count as new and be reported at once.
    if (it != playerCanAnalytics.end())
        it->second = 0.0f;
}

void Bumpper::Fields(Engine::FieldVisitor& f)
{
    // Only authored settings are listed after the base's own; running state such as the home
    // position, the clock and the timers is left out.
    CorvidGearBase::Fields(f);
    f.Field("bumpperProperty", bumpperProperty);
    f.Field("_dashStrengh", _dashStrengh);
    f.Field("_index", _index);
    f.Field("alarmEffect", alarmEffect);
    f.Field("alarmMoveDuration", alarmMoveDuration);
    f.Field("alarmY_axisOffset", alarmY_axisOffset);
}

} // namespace Wobbly
