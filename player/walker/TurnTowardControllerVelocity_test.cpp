/*
 * Checks the turner's rate, its stop at the target and its skipping of remote humans, and the
 * attack area's single report per body. The first test feeds a fixed velocity through a stub
 * controller, so the expected angles follow from the turner's default settings; the other two
 * build whole characters on a floor.
 */
#include "player/walker/TurnTowardControllerVelocity.h"

#include "engine/physics/SphereCollider.h"
#include "player/walker/TriggerArea.h"
#include "player/walker/WalkerTestSupport.h"

#include <gtest/gtest.h>

using namespace Wobbly;
using namespace Wobbly::Testing;
using Engine::Vector3;

namespace
{

// A controller that reports a fixed velocity.
class FixedController : public Controller
{
public:
    // One value answers both velocity queries, so ignoreControllerMomentum makes no difference
    // here.
    Vector3 velocity;
    Vector3 GetVelocity() override { return velocity; }
    Vector3 GetMovementVelocity() override { return velocity; }
    bool IsGrounded() override { return true; }
};

class TurnerTest : public WalkerTest
{
};

TEST_F(TurnerTest, TurnRateFallsOffBelowNinetyDegreesAndNeverOvershoots)
{
    struct Case
    {
        float errorDegrees;
        float speed;
        float frame;
        float turned;
    };
    const Case cases[] = {
        {45.0f, 2.0f, 0.01f, 6.0f},                             // 600 degrees per second
        {90.0f, 2.0f, 0.01f, 12.0f},                            // 1200
        {135.0f, 2.0f, 0.01f, 12.0f},                           // full rate beyond the fall-off angle
        {-45.0f, 2.0f, 0.01f, -6.0f}, {5.0f, 2.0f, 0.5f, 5.0f}, // the step stops at the target
        {45.0f, 0.99f, 0.01f, 0.0f},                            // too slow to turn
    };
    for (const Case& k : cases)
    {
        Engine::SceneObject* root = Engine::SceneObject::Create("Root");
        auto* controller = root->AddComponent<FixedController>();
        Engine::SceneObject* model = Engine::SceneObject::Create("Model");
        model->GetTransform()->SetParent(root->GetTransform(), false);
        auto* turner = model->AddComponent<TurnTowardControllerVelocity>();
        const float a = k.errorDegrees * Engine::Mathf::Deg2Rad;
        // Sine goes to x and cosine to z, so a root facing +z sees the direction at errorDegrees,
        // positive towards +x.
        controller->velocity = Vector3(std::sin(a), 0.0f, std::cos(a)) * k.speed;
        Frames(1, k.frame);
        // The root's heading is read as 0 to 360, so a turn of -6 is expected as 354, while
        // currentYRotation keeps the -6.
        EXPECT_NEAR(root->GetTransform()->EulerAngles().y, k.turned < 0.0f ? 360.0f + k.turned : k.turned,
                    1e-2f)
            << k.errorDegrees;
        EXPECT_NEAR(turner->currentYRotation, k.turned, 1e-3f);
        Engine::Object::DestroyImmediate(root);
    }
}

TEST_F(TurnerTest, RemoteCopiesOfHumansAreNotTurned)
{
    Floor();
    auto c = MakeCharacter({0.0f, kStandHeight, 0.0f}, CharacterKind::Human, false);
    Engine::SceneObject* model = Engine::SceneObject::Create("Model");
    model->GetTransform()->SetParent(c->object->GetTransform(), false);
    model->AddComponent<TurnTowardControllerVelocity>();
    // The body is sent along x, square to the root's heading and faster than the default threshold
    // of 1, so a turn would show up as a heading other than 0.
    c->body->SetVelocity({3.0f, 0.0f, 0.0f});
    Steps(1);
    EXPECT_NEAR(c->object->GetTransform()->EulerAngles().y, 0.0f, 1e-3f);
}

TEST_F(TurnerTest, HitAreaReportsEachBodyOncePerActivation)
{
    Floor();
    auto attacker = MakeCharacter({0.0f, kStandHeight, 0.0f});
    Engine::SceneObject* area = Engine::SceneObject::Create("AttackArea");
    area->GetTransform()->SetParent(attacker->object->GetTransform(), false);
    // The sphere spans z 0.5 to 2.5 on its axis, so the victim at z 2 stands inside it; ten steps
    // of contact must still give one report.
    area->GetTransform()->SetLocalPosition({0.0f, 0.5f, 1.5f});
    area->AddComponent<Engine::SphereCollider>()->SetIsTrigger(true);
    area->GetComponent<Engine::SphereCollider>()->SetRadius(1.0f);
    auto* hit = area->AddComponent<TriggerArea>();
    auto victim = MakeCharacter({0.0f, kStandHeight, 2.0f});
    victim->walker->EnableSimulate(false);
    Steps(10);
    EXPECT_TRUE(hit->IsHit());
    ASSERT_EQ(attacker->character->attacked.size(), 1u);
    EXPECT_EQ(attacker->character->attacked[0], victim->object);
    // Deactivation empties the list of bodies already reported, so the same victim counts again
    // and the total goes from 1 to 2.
    area->SetActive(false);
    Steps(1);
    area->SetActive(true);
    Steps(5);
    EXPECT_EQ(attacker->character->attacked.size(), 2u);
}

} // namespace
