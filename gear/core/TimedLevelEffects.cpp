/*
 * Drives timed and event-driven effects in a level by switching objects on and off and playing
 * animator states. Some components run routines that wait between phases, one counts frame time
 * itself, and others react to game start or light events. Event subscriptions are kept as ids,
 * with 0 meaning none, and are removed on destruction because the callbacks hold a bare pointer to
 * the component. References are looked up when they are needed and skipped when null, so a partly
 * filled component still runs the rest. The components do not call one another.
 */
#include "gear/core/TimedLevelEffects.h"

#include "engine/animation/Animator.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "gear/core/FloorGearLinks.h"
#include "match/common/GameEventAdapter.h"

namespace Wobbly
{

// ---------------- ElectricBallGroup ----------------

void ElectricBallGroup::OnBegin()
{
    StartRoutine(Cycle());
}

// Cycle has no exit of its own, so this is what ends it.
void ElectricBallGroup::OnDeactivated()
{
    StopAllRoutines();
}

void ElectricBallGroup::PlayAll(const std::string& state)
{
    // An empty state name means that the phase has no animation, and the animators carry on with
    // what they were playing.
    if (state.empty())
        return;
    for (const Engine::Ref<Engine::Animator>& entry : animatorGroup)
        if (Engine::Animator* animation = entry.Get())
            animation->Play(state);
}

void ElectricBallGroup::ShowAll(bool shown)
{
    for (const Engine::Ref<Engine::SceneObject>& entry : gearGroup)
        if (Engine::SceneObject* hazard = entry.Get())
            hazard->SetActive(shown);
}

// Waits the delay once, then repeats warning, shown and hidden. With a delay of 1 s and phases of
// 2, 3 and 4 s, the hazards are on from 3 to 6 s and again from 12 to 15 s, a period of 9 s.
Engine::Routine ElectricBallGroup::Cycle()
{
    co_await Engine::WaitForSeconds(delayTime);
    while (true)
    {
        PlayAll(warningName);
        // Matters in the first round, when the hazards are still as they were placed; in later
        // rounds the end of the previous round has already hidden them.
        ShowAll(false);
        co_await Engine::WaitForSeconds(warningTime);
        Engine::Log::Info("ElectricBallGroup: " + GetSceneObject()->GetName() + " shown");
        ShowAll(true);
        PlayAll(normalAniName);
        co_await Engine::WaitForSeconds(showTime);
        PlayAll(hideAniName);
        ShowAll(false);
        co_await Engine::WaitForSeconds(hideTime);
    }
}

void ElectricBallGroup::Fields(Engine::FieldVisitor& f)
{
    f.Field("delayTime", delayTime);
    f.Field("warningTime", warningTime);
    f.Field("showTime", showTime);
    f.Field("hideTime", hideTime);
    f.Field("animatorGroup", animatorGroup);
    f.Field("gearGroup", gearGroup);
    f.Field("warningName", warningName);
    f.Field("normalAniName", normalAniName);
    f.Field("hideAniName", hideAniName);
}

// ---------------- TeleportPointEffect ----------------

namespace
{
// The bulb is stored as a plain component and asked through its interface. A missing bulb and a
// component that is no IBulb both count as not occupied.
bool Occupied(const Engine::Ref<Engine::Component>& bulb)
{
    const auto* capture = dynamic_cast<const IBulb*>(bulb.Get());
    return capture != nullptr && capture->isOccupied();
}
} // namespace

// Reads the bulbs once per activation, so a bulb that is filled later shows the next time this is
// activated. The pairs hold pointers to the members, which lets one loop serve both sides.
void TeleportPointEffect::OnActivated()
{
    for (auto [effect, bulb] : {std::pair{&leftEffect, &leftBulb}, std::pair{&rightEffect, &rightBulb}})
    {
        Engine::SceneObject* shown = effect->Get();
        if (shown == nullptr)
            continue;
        // Switched off first even if the bulb is occupied, so that an effect that was already on
        // starts afresh.
        shown->SetActive(false);
        if (Occupied(*bulb))
            shown->SetActive(true);
    }
    if (Engine::SceneObject* last = finalEffect.Get())
    {
        last->SetActive(false);
        StartRoutine(WaitForFinal());
    }
}

// Polls the room until it is entered and playing its CG at the same moment. While the reference is
// null or is no INewbieRoom, the polling simply goes on.
Engine::Routine TeleportPointEffect::WaitForFinal()
{
    while (true)
    {
        const auto* room = dynamic_cast<const INewbieRoom*>(lastRoom.Get());
        if (room != nullptr && room->entered() && room->playingCG())
            break;
        // Hands control back between polls; without it the loop would spin without end inside a
        // single frame.
        co_yield {};
    }
    co_await Engine::WaitForSeconds(finalEffectDelay);
    // Looked up after the delay and not before it, because the effect or the room may have gone in
    // the meantime. Both must still exist.
    Engine::SceneObject* last = finalEffect.Get();
    if (last != nullptr && lastRoom)
        last->SetActive(true);
}

void TeleportPointEffect::Fields(Engine::FieldVisitor& f)
{
    f.Field("leftEffect", leftEffect);
    f.Field("rightEffect", rightEffect);
    f.Field("finalEffect", finalEffect);
    f.Field("finalEffectDelay", finalEffectDelay);
    f.Field("leftBulb", leftBulb);
    f.Field("rightBulb", rightBulb);
    f.Field("lastRoom", lastRoom);
}

// ---------------- IndicatorBallLightEffect ----------------

void IndicatorBallLightEffect::OnBegin()
{
    // The check keeps a second OnBegin from subscribing again, which would start each pair twice
    // and lose the first id, leaving it impossible to remove.
    if (gameStart == 0)
        gameStart = GameEventAdapter::OnClientGameStart.Add([this] { GameStart(); });
}

void IndicatorBallLightEffect::OnDestroyed()
{
    if (gameStart != 0)
        GameEventAdapter::OnClientGameStart.Remove(gameStart);
    gameStart = 0;
}

// Each pair gets its own routine, and they all run side by side on the same animator. The pairs
// (1, 2) and (5, 3) play the first state at 1 and 5 s and the second state at 3 and 8 s.
void IndicatorBallLightEffect::GameStart()
{
    for (const Engine::Vector2& pair : waitTimes)
        StartRoutine(PlayPair(pair.x, pair.y));
}

Engine::Routine IndicatorBallLightEffect::PlayPair(float first, float second)
{
    co_await Engine::WaitForSeconds(first);
    if (Engine::Animator* animation = animator.Get())
        animation->Play(kFirstState);
    // Counts from the moment the first state was played, not from the start of the game.
    co_await Engine::WaitForSeconds(second);
    if (Engine::Animator* animation = animator.Get())
        animation->Play(kSecondState);
}

void IndicatorBallLightEffect::Fields(Engine::FieldVisitor& f)
{
    f.Field("waitTimes", waitTimes);
    f.Field("animator", animator);
}

// ---------------- TrafficLight ----------------

void TrafficLight::OnBegin()
{
    if (subscription == 0)
        subscription = WoodenManLight::OnLightChange.Add([this](int32_t light) { OnLightChange(light); });
    // Green is the display until the first light event arrives.
    Show(true, false, false);
}

void TrafficLight::OnDestroyed()
{
    if (subscription != 0)
        WoodenManLight::OnLightChange.Remove(subscription);
    subscription = 0;
}

// Sets all three lamps in one call, so no lamp stays lit from the previous state.
void TrafficLight::Show(bool green, bool yellow, bool red)
{
    if (Engine::SceneObject* light = GreenLightGO.Get())
        light->SetActive(green);
    if (Engine::SceneObject* light = YellowLightGO.Get())
        light->SetActive(yellow);
    if (Engine::SceneObject* light = RedLightGO.Get())
        light->SetActive(red);
}

// The numbers follow the order in which the lamps change from the starting green: 0 is yellow, 1
// red and 2 green again. Any other value leaves the lamps as they are.
void TrafficLight::OnLightChange(int32_t light)
{
    switch (light)
    {
    case 0:
        Show(false, true, false);
        break;
    case 1:
        Show(false, false, true);
        break;
    case 2:
        Show(true, false, false);
        break;
    default:
        break;
    }
}

void TrafficLight::Fields(Engine::FieldVisitor& f)
{
    f.Field("GreenLightGO", GreenLightGO);
    f.Field("YellowLightGO", YellowLightGO);
    f.Field("RedLightGO", RedLightGO);
}

// ---------------- LasterAnimSelecter ----------------

void LasterAnimSelecter::OnFrame()
{
    Engine::Transform* own = GetTransform();
    // Without a child there is nothing to switch, and the timer stands still until there is one.
    if (own->ChildCount() == 0)
        return;
    Engine::SceneObject* laser = own->GetChild(0)->GetSceneObject();
    timer += Engine::Time::DeltaTime();
    // The flag and the timer live here and not on the laser, so they keep running while the child
    // is off. The timer restarts from zero and drops any excess: with an on time of 2 s and frames
    // of 0.3 s, the switch comes at 2.1 s and the next phase counts from there.
    if (isOpen && timer >= kOnTime)
    {
        laser->SetActive(false);
        isOpen = false;
        timer = 0.0f;
    }
    else if (!isOpen && timer >= kOffTime)
    {
        laser->SetActive(true);
        isOpen = true;
        timer = 0.0f;
    }
}

// ---------------- CakeOnConveyAnimatiorController ----------------

void CakeOnConveyAnimatiorController::OnCreated()
{
    animator = GetSceneObject()->GetComponent<Engine::Animator>();
    // Subscribes to both starts, so the cakes move on a server as well as on a client. Where both
    // events fire, GameStart runs twice, and the second run puts the animation back to the same
    // phase.
    serverStart = GameEventAdapter::OnServerGameStart.Add([this] { GameStart(); });
    clientStart = GameEventAdapter::OnClientGameStart.Add([this] { GameStart(); });
}

void CakeOnConveyAnimatiorController::OnDestroyed()
{
    if (serverStart != 0)
        GameEventAdapter::OnServerGameStart.Remove(serverStart);
    if (clientStart != 0)
        GameEventAdapter::OnClientGameStart.Remove(clientStart);
    serverStart = clientStart = 0;
}

// Spreads the cakes evenly along one shared travel animation by starting each at its share of the
// way: index 3 of 12 starts at 0.25. Both numbers are converted to float first, since integer
// division would give 0 for every index below the count.
void CakeOnConveyAnimatiorController::GameStart()
{
    Engine::Animator* animation = animator.Get();
    if (animation == nullptr)
        return;
    // A level without a count starts every cake at the beginning.
    const float phase =
        indexCount > 0 ? static_cast<float>(animtorIndex) / static_cast<float>(indexCount) : 0.0f;
    animation->Play(kTravelState, -1, phase);
    // Takes effect at game start; until then the animator keeps the speed it had.
    animation->speed = animatorSpeed;
}

void CakeOnConveyAnimatiorController::Fields(Engine::FieldVisitor& f)
{
    f.Field("animatorSpeed", animatorSpeed);
    f.Field("animtorIndex", animtorIndex);
    f.Field("indexCount", indexCount);
}

} // namespace Wobbly
