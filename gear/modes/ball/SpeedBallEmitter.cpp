/*
 * Lets balls out one at a time on a schedule. InitGearServer unrolls the rules into a queue of
 * single balls, and the update takes the front entry once its time and the interval have both
 * passed. EmitBalls then picks the start position and the velocity, has the effect played by RPC
 * and generates the ball with its type, velocity and clip name as instantiation data. The ball
 * flow can ask for extra medium balls, which go to the front of the same queue; that subscription
 * lasts until OnDestroyed.
 */
#include "gear/modes/ball/SpeedBallEmitter.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/assets/RefSlot.h"
#include "engine/math/Quaternion.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "framework/audio/GameSoundPlayer.h"
#include "framework/text/StringFormat.h"
#include "gear/core/FloorGearLinks.h"
#include "gear/core/GearFactory.h"
#include "gear/modes/ball/SpeedBall.h"
#include "gear/modes/ball/SpeedBallCmd.h"
#include "match/logs/Aclogger.h"
#include "net/room/wire/Value.h"

namespace Wobbly
{
namespace
{
using Corvid::Network::ObjectArray;
using Corvid::Network::Value;
} // namespace

void EmitterRule::Fields(Engine::FieldVisitor& f)
{
    f.Field("SpeedBallType", SpeedBallType);
    f.Field("SpeedBallDirection", SpeedBallDirection);
    f.Field("EmitAtTime", EmitAtTime);
    f.Field("EmitBallCount", EmitBallCount);
    f.Field("IsBidirectional", IsBidirectional);
}

void SpeedBallEmitter::InitGearServer()
{
    CorvidGearBase::InitGearServer();
    // The id is raised before it is given out, so the first ball gets 0.
    SpeedBallIdCounter = -1;
    SetupEmitRules();
    if (!startAnimList.empty() && startAnimList.size() != startPosList.size())
        Engine::Log::Warning(FrameWork::Format("{0} has {1} emission clips for {2} start positions",
                                               GetName(), startAnimList.size(), startPosList.size()));
    IBallFlow* flow = IBallFlow::Current();
    if (isEmitNewBall && flow != nullptr)
    {
        subscribedFlow = flow;
        // The callback holds this emitter, so OnDestroyed has to unsubscribe it while the flow is
        // still the current one.
        emitBallsHandle = flow->SubscribeEmitBalls([this](int32_t count, std::function<void()> served)
                                                   { EmitNewBalls(count, std::move(served)); });
    }
}

void SpeedBallEmitter::OnDestroyed()
{
    // If another flow has taken over, the stored pointer is compared but not used.
    if (subscribedFlow != nullptr && subscribedFlow == IBallFlow::Current())
        subscribedFlow->UnsubscribeEmitBalls(emitBallsHandle);
    subscribedFlow = nullptr;
    CorvidGearBase::OnDestroyed();
}

bool SpeedBallEmitter::IsReadyToTrigger(float)
{
    return true;
}

BallDirection SpeedBallEmitter::RandomDirection()
{
    return Engine::Random::Range(0, 2) == 0 ? BallDirection::Left : BallDirection::Right;
}

// Replaces the queue by single-ball entries. A bidirectional rule with a count of 3 gives six,
// Right and Left in turn; otherwise it gives three, each with its own random side. The direction
// set in the rule is overwritten either way, and a count of 0 adds nothing. Entries keep the order
// of the rules and are not sorted by time, so a late one at the front holds back those behind it.
void SpeedBallEmitter::SetupEmitRules()
{
    queue.clear();
    for (const EmitterRule& rule : emitterRules)
        for (int32_t i = 0; i < rule.EmitBallCount; ++i)
        {
            EmitterRule one = rule;
            one.EmitBallCount = 1;
            if (rule.IsBidirectional)
            {
                one.SpeedBallDirection = BallDirection::Right;
                queue.push_back(one);
                one.SpeedBallDirection = BallDirection::Left;
                queue.push_back(one);
            }
            else
            {
                one.SpeedBallDirection = RandomDirection();
                queue.push_back(one);
            }
        }
}

void SpeedBallEmitter::UpdateGearOrientation(float deltaTime)
{
    if (!BallFlow::IsGaming())
        return;
    // Both clocks stand still outside the game but run on while the queue is empty, so a ball
    // requested after a long pause need not wait out the interval.
    playingClock += deltaTime;
    emissionClock += deltaTime;
    if (queue.empty())
        return;
    const EmitterRule r = queue.front();
    // Both limits are strict. Two entries due at 5 s with an interval of 2 leave one after the
    // other, the second more than 2 s after the first.
    if (!(playingClock > r.EmitAtTime && emissionClock > ballInterval))
        return;
    std::function<void()> counted;
    if (r.SpeedBallType == BallType::Medium)
        counted = [count = r.EmitBallCount]
        {
            if (IBallFlow* flow = IBallFlow::Current())
                flow->AddMediumBallCount(count);
        };
    emissionClock = 0.0f;
    // Removed before EmitBalls runs, so that an entry which a callback pushes to the front
    // meanwhile is not popped in its place.
    queue.pop_front();
    EmitBalls(r.SpeedBallType, r.EmitBallCount, r.SpeedBallDirection, counted);
}

void SpeedBallEmitter::EmitNewBalls(int32_t count, std::function<void()> onNewBallEmitted)
{
    IBallFlow* flow = IBallFlow::Current();
    // With two or more medium balls counted, the request is dropped: queue and stored callback
    // stay as they are.
    if (flow != nullptr && flow->MediumBallCount() > 1)
        return;
    for (int32_t i = 0; i < count; ++i)
    {
        EmitterRule rule;
        rule.SpeedBallType = BallType::Medium;
        rule.SpeedBallDirection = RandomDirection();
        queue.push_front(rule);
    }
    // One callback is held at a time; a new request replaces one that has not been served yet.
    newBallEmitted = std::move(onNewBallEmitted);
}

void SpeedBallEmitter::EmitBalls(BallType ballType, int32_t ballCount, BallDirection direction,
                                 const std::function<void()>& onBallEmitted)
{
    Engine::Transform* start = GetTransform();
    std::string clip = "null";
    if (!startPosList.empty())
    {
        // Start positions are used in turn: with three of them, index 2 is followed by 0. An empty
        // slot falls back to the emitter's own transform.
        const size_t index = static_cast<size_t>(startPosIndex) % startPosList.size();
        if (Engine::Transform* at = startPosList[index].Get())
            start = at;
        // A position beyond the clip list emits without a clip.
        if (index < startAnimList.size() && !startAnimList[index].empty())
            clip = startAnimList[index];
        startPosIndex = static_cast<int32_t>((index + 1) % startPosList.size());
    }
    // The RPC goes to the emitter on the start object, so effect and sound belong to that place; a
    // start without an emitter sends none.
    if (auto* owner = start->GetSceneObject()->GetComponent<SpeedBallEmitter>())
        FloorGear::ClientRpc(*owner, "RpcEmitterBallStart",
                             Value(ObjectArray{{Value(static_cast<int32_t>(ballType))}}));
    // Left takes a positive angle and Right the mirrored negative one. It is drawn once per call,
    // so all balls of this call share the same velocity.
    const float angle = direction == BallDirection::Left ? Engine::Random::Range(kMinAngle, kMaxAngle)
                                                         : Engine::Random::Range(-kMaxAngle, -kMinAngle);
    const Engine::Vector3 startVelocity =
        Engine::Quaternion::AngleAxis(angle, start->Up()) * start->Forward() * initBallSpeed;

    IBallFlow* flow = IBallFlow::Current();
    for (int32_t i = 0; i < ballCount; ++i)
    {
        // Medium is the default, so a type other than Small or Gold uses its template and points.
        // Without a flow the ball is worth 0.
        const std::string* templateName = &mediumBallTemplate;
        int32_t points = flow != nullptr ? flow->mediumBallPoint() : 0;
        if (ballType == BallType::Small)
        {
            templateName = &smallBallTemplate;
            points = flow != nullptr ? flow->smallBallPoint() : 0;
        }
        else if (ballType == BallType::Gold)
        {
            templateName = &goldBallTemplate;
            points = flow != nullptr ? flow->goldBallPoint() : 0;
        }
        const Value data(ObjectArray{
            {Value(static_cast<uint8_t>(ballType)),
             Value(Corvid::Network::CorvidVector3{startVelocity.x, startVelocity.y, startVelocity.z}),
             Value(clip)}});
        Engine::SceneObject* ball =
            GearFactory::Instance()->Generate(*templateName, start->Position(), start->Rotation(), data);
        if (ball == nullptr)
            return;
        ++SpeedBallIdCounter;
        SpeedBallBase* component = ball->GetComponent<SpeedBallBase>();
        if (component == nullptr)
        {
            Engine::Log::Error("No speed ball script was found for " + ball->GetName());
            return;
        }
        if (flow != nullptr)
            flow->AddBotBall(*ball);
        // A SpeedBall gets type and velocity set here; SpeedBallCmd takes them from the
        // instantiation data instead.
        if (dynamic_cast<SpeedBall*>(component) != nullptr)
        {
            component->ballType = ballType;
            component->startVelocity = startVelocity;
        }
        component->speedBallId = SpeedBallIdCounter;
        component->Bonus = points;
        if (onBallEmitted)
            onBallEmitted();
        if (newBallEmitted)
        {
            // Moved out and cleared before the call, so that a request made inside it can store a
            // new callback without losing it. It runs for the first ball after the request, not
            // for each one.
            const std::function<void()> served = std::move(newBallEmitted);
            newBallEmitted = nullptr;
            served();
        }
        if (Aclogger* log = Aclogger::instance; log != nullptr && flow != nullptr)
            log->AcLogLevel4Refresh(points, SpeedBallIdCounter);
    }
}

void SpeedBallEmitter::RpcEmitterBallStart(int32_t ballType)
{
    if (Engine::ParticleSystem* effect = effectPlayer.Get())
        effect->Play();
    GameSoundPlayer::Play(static_cast<BallType>(ballType) == BallType::Gold ? SoundType::GoldBall
                                                                            : SoundType::showball,
                          GetTransform());
}

void SpeedBallEmitter::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("smallBallTemplate", smallBallTemplate);
    f.Field("mediumBallTemplate", mediumBallTemplate);
    f.Field("goldBallTemplate", goldBallTemplate);
    f.Field("ballInterval", ballInterval);
    f.Field("initBallSpeed", initBallSpeed);
    f.Field("isEmitNewBall", isEmitNewBall);
    f.Field("emitterRules", emitterRules);
    f.Field("startPosList", startPosList);
    f.Field("startAnimList", startAnimList);
    f.Field("effectPlayer", effectPlayer);
}

} // namespace Wobbly
