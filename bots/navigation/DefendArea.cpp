/*
 * Trigger events keep two lists of balls, and each physics step runs the live ones through Follow,
 * which keeps the crossing with the smallest time seen so far. The state shared by these paths is
 * `defendTarget`, `minTime` and `currentBall`; the exit of the followed ball resets the first two.
 * A zero `defendTarget` stands for no prediction, and DefendTarget then answers with a random idle
 * point instead. OnCreated has to run first, because it sets the side and the box that the other
 * methods read.
 */
#include "bots/navigation/DefendArea.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Wobbly
{

using Engine::Vector3;

void DefendArea::Fields(Engine::FieldVisitor& f)
{
    f.Field("tag", tag);
}

void DefendArea::OnCreated()
{
    speedBallDict.reserve(4);
    speedBallCmdDict.reserve(4);
    collider = GetSceneObject()->GetComponent<Engine::BoxCollider>();
    int32_t parsed = 0;
    const char* end = tag.data() + tag.size();
    // The whole tag must be a number: "1" gives 1, while "1a" stops early and leaves `intTag` at
    // -1, for which Follow ignores every ball.
    const auto [rest, error] = std::from_chars(tag.data(), end, parsed);
    if (error == std::errc() && rest == end && !tag.empty())
        intTag = parsed;
}

void DefendArea::Record(std::vector<Ball>& balls, int32_t id, Engine::Component* component,
                        IDefendAreaBall* ball)
{
    // A ball that comes back finds the entry its exit emptied and fills it again, so the list
    // holds one entry per id.
    for (Ball& entry : balls)
    {
        if (entry.id == id)
        {
            entry.component = component;
            entry.ball = ball;
            return;
        }
    }
    balls.push_back(Ball{id, component, ball});
}

void DefendArea::OnTriggerEnter(Engine::Collider& other)
{
    Engine::SceneObject* object = other.GetSceneObject();
    auto* ball = object->GetComponent<IDefendAreaBall>();
    if (ball == nullptr)
        return;
    // The cast goes from the interface to the component, so that the entry's Ref can tell when the
    // ball is gone; the raw interface pointer cannot.
    Record(ball->IsCommandBall() ? speedBallCmdDict : speedBallDict, object->GetInstanceId(),
           dynamic_cast<Engine::Component*>(ball), ball);
}

void DefendArea::OnTriggerExit(Engine::Collider& other)
{
    Engine::SceneObject* object = other.GetSceneObject();
    auto* ball = object->GetComponent<IDefendAreaBall>();
    if (ball == nullptr)
        return;
    const int32_t id = object->GetInstanceId();
    // The entry stays, empty.
    for (std::vector<Ball>* balls : {&speedBallDict, &speedBallCmdDict})
    {
        for (Ball& entry : *balls)
        {
            if (entry.id == id)
            {
                entry.component = nullptr;
                entry.ball = nullptr;
            }
        }
    }
    // Without this reset the departed ball's small `minTime` would keep later, slower balls from
    // being followed.
    if (ball->BallViewId() == currentBall)
    {
        defendTarget = Vector3::Zero();
        minTime = kNoBallTime;
    }
}

void DefendArea::Follow(const IDefendAreaBall& ball, Vector3 position)
{
    const Vector3 velocity = ball.BallVelocity();
    // Passing this test also means velocity.x is not zero, which both divisions below rely on.
    if (!((intTag == 0 && velocity.x > 0.0f) || (intTag == 1 && velocity.x < 0.0f)))
        return;
    const Vector3 volume = GetTransform()->Position();
    const float t = std::fabs((position.x - volume.x) / velocity.x);
    // `minTime` persists between steps, so a ball must beat the best time so far; an approaching
    // followed ball does so by itself as its time shrinks.
    if (!(t < minTime))
        return;
    minTime = t;
    // With the plane at x 10, a ball at x 4, z 1 and velocity (3, 0, 1.5) has t = 2 and crosses at
    // z = 1 + 2 * 1.5 = 4.
    defendTarget =
        Vector3(volume.x, volume.y, position.z + (volume.x - position.x) / velocity.x * velocity.z);
    currentBall = ball.BallViewId();
}

void DefendArea::OnPhysicsStep()
{
    for (std::vector<Ball>* balls : {&speedBallDict, &speedBallCmdDict})
    {
        for (Ball& entry : *balls)
        {
            Engine::Component* component = entry.component.Get();
            if (component == nullptr || entry.ball == nullptr)
                continue;
            Follow(*entry.ball, component->GetTransform()->Position());
        }
    }
}

Vector3 DefendArea::DefendTarget(Vector3 position)
{
    (void)position;
    const Vector3 volume = GetTransform()->Position();
    const Engine::BoxCollider* box = collider.Get();
    const Vector3 center = box != nullptr ? box->Center() : Vector3::Zero();
    const Vector3 size = box != nullptr ? box->Size() : Vector3::Zero();
    if (defendTarget == Vector3::Zero())
    {
        const float now = Engine::Time::TimeSinceStart();
        if (now - lastRandomTime > kIdleRenewSeconds)
        {
            // Subtracting a draw from half the size centres the range: for size.x 4, draws from 0
            // to 4 give offsets from 2 down to -2.
            const float u1 = Engine::Random::Range(0.0f, size.x);
            const float u2 = Engine::Random::Range(0.0f, size.z);
            lastRandomdefendTarget = Vector3(volume.x + center.x + (size.x * 0.5f - u1), volume.y + center.y,
                                             volume.z + center.z + (size.z * 0.5f - u2));
            lastRandomTime = now;
        }
        return lastRandomdefendTarget;
    }
    const float low = volume.z + center.z - size.z * 0.5f;
    const float high = volume.z + center.z + size.z * 0.5f;
    // Only z is limited to the box, and the limited value is stored, so it stays until Follow
    // predicts again.
    defendTarget.z = std::clamp(defendTarget.z, low, high);
    return defendTarget;
}

} // namespace Wobbly
