// A walker pressed against the polarity doors of the doors race, as the race builds them: it stays on
// the floor in front of a closed door, also while a door closes in front of it or opens and closes again.
#include "gear/core/PolarityDoors.h"

#include "engine/math/Quaternion.h"
#include "gear/core/GearTestSupport.h"
#include "player/walker/WalkerTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace Wobbly::Testing
{
namespace
{

using Engine::Vector3;

constexpr float kDoorZ = 66.0f;
// The walker's pivot when its capsule rests on the floor, and the closed door's near face.
constexpr float kStandHeight = 0.75f;
constexpr float kDoorFace = kDoorZ - 0.2f;
constexpr float kCapsuleRadius = 0.5f;

struct PressCase
{
    const char* name;
    Vector3 start;
    float yaw;
    // Strikes of the handle, at these step counts.
    int firstStrike;
    int secondStrike;
};

class PolarityDoorsWalkerTest : public GearTest, public ::testing::WithParamInterface<PressCase>
{
protected:
    void SetUp() override
    {
        GearTest::SetUp();
        IWalkerPresentation::SetCurrent(&presentation);
        IWalkerLevel::SetCurrent(nullptr);
        BuildStation();
    }
    void TearDown() override
    {
        IWalkerPresentation::SetCurrent(nullptr);
        GearTest::TearDown();
    }

    static Engine::SceneObject* Box(const char* name, Vector3 center, Vector3 size, int layer = 0)
    {
        Engine::SceneObject* o = Engine::SceneObject::Create(name);
        o->SetLayer(layer);
        o->GetTransform()->SetPosition(center);
        o->AddComponent<Engine::BoxCollider>()->SetSize(size);
        return o;
    }

    static PolarityDoor* MakeDoor(const char* group, const char* name, float x)
    {
        Engine::SceneObject* parent = Engine::SceneObject::Create(group);
        parent->GetTransform()->SetPosition({x, 0, kDoorZ});
        Engine::SceneObject* o = Engine::SceneObject::Create(name);
        o->GetTransform()->SetParent(parent->GetTransform(), false);
        PolarityDoor* door = o->AddComponent<PolarityDoor>();
        door->duration = 1.0f;
        door->moveDisplacement = {0, -8.2f, 0};
        Engine::BoxCollider* box = o->AddComponent<Engine::BoxCollider>();
        box->SetSize({6, 8, 0.4f});
        box->SetCenter({0, 4, 0});
        return door;
    }

    // The polarity station of the doors race: floor, middle wall, the two doors (the positive one starts
    // open), the handle's volume and its solid bar standing inside the closed doors' plane.
    void BuildStation()
    {
        Box("Floor", {0, -0.5f, 60}, {20, 1, 40}, 10);
        Box("Wall_PolarityM", {0, 5, kDoorZ}, {4, 10, 0.5f});
        Engine::SceneObject* systemObject = Engine::SceneObject::Create("PolaritySystem");
        systemObject->SetActive(false);
        plus = MakeDoor("Positive", "PositiveDoor", -5.0f);
        minus = MakeDoor("Negative", "NegativeDoor", 5.0f);
        Engine::SceneObject* handleObject = Engine::SceneObject::Create("PolarityHandle");
        handleObject->GetTransform()->SetPosition({0, 0, kDoorZ - 0.55f});
        Engine::BoxCollider* volume = handleObject->AddComponent<Engine::BoxCollider>();
        volume->SetIsTrigger(true);
        volume->SetSize({20, 2, 1.2f});
        volume->SetCenter({0, 1, 0});
        handle = handleObject->AddComponent<PolarityDoorsHandle>();
        Engine::SceneObject* bar = Engine::SceneObject::Create("Bar");
        bar->SetLayer(26);
        bar->GetTransform()->SetParent(handleObject->GetTransform(), false);
        bar->GetTransform()->SetLocalPosition({0, 0.75f, 0.55f});
        bar->AddComponent<Engine::BoxCollider>()->SetSize({20, 0.6f, 0.3f});
        bar->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
        PolarityDoorsSystem* system = systemObject->AddComponent<PolarityDoorsSystem>();
        system->positiveDoorsGroup = plus->GetTransform()->GetParent();
        system->negetiveDoorsGroup = minus->GetTransform()->GetParent();
        system->handle = handle;
        systemObject->SetActive(true);
        Steps(1);
    }

    // A character the joystick walks forward, built as WalkerTest builds it (a dynamic body).
    void MakeWalker(Vector3 at, float yaw)
    {
        walker = Engine::SceneObject::Create("Player");
        walker->SetLayer(8);
        walker->SetTag("Player");
        walker->GetTransform()->SetPosition(at);
        walker->GetTransform()->SetRotation(Engine::Quaternion::Euler(0, yaw, 0));
        walker->AddComponent<Engine::Rigidbody>()->SetUseGravity(false);
        walker->AddComponent<Engine::CapsuleCollider>();
        walker->AddComponent<RecordingCharacter>();
        mover = walker->AddComponent<Mover>();
        walker->AddComponent<CharacterKeyboardInput>();
        walker->AddComponent<AdvancedWalkerController>()->moveDependOnSelfSpace = true;
    }

    FakePresentation presentation;
    PolarityDoor* plus = nullptr;
    PolarityDoor* minus = nullptr;
    PolarityDoorsHandle* handle = nullptr;
    Engine::SceneObject* walker = nullptr;
    Mover* mover = nullptr;
};

TEST_P(PolarityDoorsWalkerTest, AWalkerPressedAgainstTheDoorsStaysOnTheFloor)
{
    const PressCase& c = GetParam();
    MakeWalker(c.start, c.yaw);
    presentation.joystick.vertical = 1.0f;
    // Five seconds of pressing forward; it reaches the doors in under one.
    for (int step = 0; step < 250; ++step)
    {
        if (step == c.firstStrike || step == c.secondStrike)
        {
            handle->_grabbedReady = true;
            handle->Attacked();
        }
        Steps(1);
        const Vector3 p = walker->GetTransform()->Position();
        SCOPED_TRACE("step " + std::to_string(step));
        ASSERT_NEAR(p.y, kStandHeight, 0.05f);
        ASSERT_TRUE(mover->IsGrounded());
        ASSERT_EQ(mover->GetGroundCollider()->GetSceneObject()->GetName(), "Floor");
        const PolarityDoor* ahead = p.x < 0.0f ? plus : minus;
        // An arrival at walking speed sinks up to one step (0.1) into the face before the contact pushes
        // back.
        if (!ahead->isOpen && !ahead->IsMoving())
        {
            ASSERT_LE(p.z, kDoorFace - kCapsuleRadius + 0.12f) << "not into the closed door";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Station, PolarityDoorsWalkerTest,
    ::testing::Values(PressCase{"HeadOnIntoTheClosedDoor", {5, kStandHeight, 62}, 0, -1, -1},
                      PressCase{"AtAnAngleAlongTheClosedDoor", {3, kStandHeight, 62}, 20, -1, -1},
                      // Against the bar in the open doorway while that door closes.
                      PressCase{"WhileTheOpenDoorCloses", {-5, kStandHeight, 62}, 0, 100, -1},
                      PressCase{"WhileTheClosedDoorOpensAndClosesAgain", {5, kStandHeight, 62}, 0, 100, 170}),
    [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Wobbly::Testing
