// Attackable gear, trigger utilities, push areas and the small level utilities, on one peer.
#include "engine/animation/Animator.h"
#include "engine/animation/SignalReceiver.h"
#include "engine/rendering/Renderer.h"
#include "gear/core/AnimEvents.h"
#include "gear/core/Attackable.h"
#include "gear/core/AttackableGearRecorder.h"
#include "gear/core/AutoRotateBehaviour.h"
#include "gear/core/AwcExtend4WoodLog.h"
#include "gear/core/ForceArea.h"
#include "gear/core/ForceBehaviour.h"
#include "gear/core/GearPresentation.h"
#include "gear/core/GearTestSupport.h"
#include "gear/core/KeepPosition.h"
#include "gear/core/LevelEventList.h"
#include "gear/core/OpenPyRoot.h"
#include "gear/core/SelfCollider.h"
#include "gear/core/SelfTrigger.h"
#include "gear/core/SetPositionOnce.h"
#include "gear/core/SetTransformOnce.h"
#include "gear/core/TriggerComponent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Wobbly::Testing
{
namespace
{

using Engine::Vector3;
using ::testing::ElementsAre;

// The pivot height at which the default character capsule stands on a floor whose top is at y = 0.
constexpr float kStandHeight = 0.75f;

// Engine callbacks are called by hand in these tests, with colliders the test made, so the order
// and repetition of enters and exits is exact. Steps and Frames then let the simulation run on
// between the checks.
class GearUtilitiesTest : public GearTest
{
protected:
    static void Floor()
    {
        // The slab is 1 high and centred at y = -0.5, which puts its top at exactly 0, the level
        // kStandHeight counts from.
        Engine::SceneObject* floor = Engine::SceneObject::Create("Floor");
        floor->GetTransform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<Engine::BoxCollider>()->SetSize({100, 1, 100});
    }
};

// ---------------- attackable gear ----------------

class Handle : public Attackable
{
public:
    // Flipped by the test to hold back a strike, while `strikes` counts the ones that got through.
    bool ready = true;
    int strikes = 0;
    bool StrikeCondition() override { return ready; }
    void OnAttacked() override { ++strikes; }

    CORVID_RPC_CLASS(Handle, Attackable)
};

TEST_F(GearUtilitiesTest, AttackVolumesRecordTheGearTheyOverlapOnClientsOnly)
{
    // The three attack volumes differ in one thing each: the fist has tag and recorder, the bare
    // one lacks the recorder, the untagged one lacks the tag. A wrong result therefore points at a
    // single condition.
    auto* handle = MakeGear<Handle>("Handle");
    Engine::SceneObject* fist = Engine::SceneObject::Create("Fist");
    fist->SetTag(Attackable::AttackTriggerTag);
    auto* fistBox = fist->AddComponent<Engine::BoxCollider>();
    auto* recorder = fist->AddComponent<AttackableGearRecorder>();
    Engine::SceneObject* bare = Engine::SceneObject::Create("Bare");
    bare->SetTag(Attackable::AttackTriggerTag);
    auto* bareBox = bare->AddComponent<Engine::BoxCollider>();
    Engine::SceneObject* untagged = Engine::SceneObject::Create("Untagged");
    auto* untaggedBox = untagged->AddComponent<Engine::BoxCollider>();
    auto* untaggedRecorder = untagged->AddComponent<AttackableGearRecorder>();

    // The complete fist is tried under the server role first, so the empty list can only come from
    // the role and not from a missing tag or recorder.
    As(RuntimeType::server);
    handle->OnTriggerEnter(*fistBox);
    EXPECT_TRUE(recorder->AttackableGears.empty()) << "a dedicated server records nothing";

    As(RuntimeType::client);
    handle->OnTriggerEnter(*fistBox);
    // Entered twice on purpose. The list must still hold one entry, and the single exit further
    // down must be enough to empty it.
    handle->OnTriggerEnter(*fistBox);
    handle->OnTriggerEnter(*bareBox); // tagged, but without a recorder
    // This one does have a recorder, so its empty list shows that the tag is required.
    handle->OnTriggerEnter(*untaggedBox);
    ASSERT_EQ(recorder->AttackableGears.size(), 1u);
    EXPECT_EQ(recorder->AttackableGears[0].Get(), handle);
    EXPECT_TRUE(untaggedRecorder->AttackableGears.empty());
    handle->OnTriggerExit(*fistBox);
    EXPECT_TRUE(recorder->AttackableGears.empty());

    // The first call finds `ready` true and raises `strikes` to 1; the second is stopped by
    // StrikeCondition() and leaves it there.
    handle->Attacked();
    handle->ready = false;
    handle->Attacked();
    EXPECT_EQ(handle->strikes, 1) << "no strike while the condition is false";
}

// ---------------- trigger utilities ----------------

class Door : public Engine::Component, public Engine::SignalReceiver
{
public:
    int opened = 0;
    bool OnSignal(std::string_view name) override
    {
        // False tells the caller that this component has no such method, which is how a list finds
        // out that a signal went unheard.
        if (name != "Open")
            return false;
        ++opened;
        return true;
    }
};

// Takes named signals with and without an authored integer.
class StepTaker : public Engine::Component, public Engine::SignalReceiver, public IArgumentSignalReceiver
{
public:
    std::vector<std::string> heard;
    bool OnSignal(std::string_view name) override
    {
        // Logged before the name is judged, so refused signals show up too and the test sees each
        // call in its order.
        heard.push_back(std::string(name));
        return name == "Go";
    }
    bool OnSignal(std::string_view name, int32_t argument) override
    {
        // Name and number are joined by a space, as in "Go 12006", so both overloads can share one
        // ordered log and still be told apart.
        heard.push_back(std::string(name) + " " + std::to_string(argument));
        return name == "Go";
    }
};

TEST_F(GearUtilitiesTest, AListenerWithAnAuthoredIntegerReachesOnlyTheReceiversThatTakeOne)
{
    // Both receivers sit on one object, so each listener passes over both of them and only the
    // kind of receiver decides who hears it.
    auto* taker = Engine::SceneObject::Create("Taker")->AddComponent<StepTaker>();
    auto* door = taker->GetSceneObject()->AddComponent<Door>();
    LevelEventList list;
    list.listeners.push_back({taker->GetSceneObject(), "Go", true, 12006});
    list.listeners.push_back({taker->GetSceneObject(), "Go"});
    // "Open" is the name Door answers to, but the integer sends this listener to
    // IArgumentSignalReceiver alone. StepTaker logs "Open 3" and refuses it, and the door stays at
    // 0.
    list.listeners.push_back({taker->GetSceneObject(), "Open", true, 3});
    list.Invoke();
    EXPECT_EQ(taker->heard, (std::vector<std::string>{"Go 12006", "Go", "Open 3"}));
    EXPECT_EQ(door->opened, 0) << "a plain receiver never hears a listener with an integer";
}

// Walks a character through the states of the area: waiting while airborne, counted once grounded,
// and gone after an exit or its destruction. Enter and exit events are raised on the changes into
// and out of the counted state, not on the touches themselves.
TEST_F(GearUtilitiesTest, ATriggerComponentCountsACharacterOnceItLandsInside)
{
    As(RuntimeType::client);
    Floor();
    auto* area = Engine::SceneObject::Create("Zone")->AddComponent<TriggerComponent>();
    auto* door = Engine::SceneObject::Create("Door")->AddComponent<Door>();
    area->triggerEnter.listeners.push_back({door->GetSceneObject(), "Open"});
    int exits = 0;
    area->triggerExit.AddListener([&] { ++exits; });
    // Both start 5 units up, so they are still falling when the enters are sent; the assertion
    // after the steps makes sure of it.
    GearCharacter jumper = MakeCharacter("Jumper", Who::Remote, {0, 5, 0});
    GearCharacter early = MakeCharacter("Early", Who::Bot, {5, 5, 0});
    Steps(2);
    ASSERT_FALSE(jumper.walker->IsGrounded());

    // Neither enter may open the door yet. The area only remembers the characters and looks at
    // them again in later steps.
    area->OnTriggerEnter(*jumper.collider);
    area->OnTriggerEnter(*early.collider);
    Steps(3);
    EXPECT_EQ(door->opened, 0) << "still in the air";
    EXPECT_TRUE(area->IsWaiting(*jumper.walker));
    area->OnTriggerExit(*early.collider); // leaves before landing: nothing
    EXPECT_EQ(exits, 0);

    // Put straight to standing height instead of waiting for the fall. The steps give the walker
    // time to find the ground and the area time to notice it.
    jumper.object->GetTransform()->SetPosition({0, kStandHeight, 0});
    Steps(4);
    ASSERT_TRUE(jumper.walker->IsGrounded());
    EXPECT_EQ(door->opened, 1);
    EXPECT_TRUE(area->IsCounted(*jumper.walker));
    // The character is already counted, so another enter must not raise the event again: `opened`
    // stays at 1.
    area->OnTriggerEnter(*jumper.collider); // a second entry of a counted character
    Steps(3);
    EXPECT_EQ(door->opened, 1);

    area->OnTriggerExit(*jumper.collider);
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(area->IsCounted(*jumper.walker));

    // A counted character that disconnects leaves within the 0.1 s sweep.
    area->OnTriggerEnter(*jumper.collider);
    Steps(2);
    // The exit above ended the first visit, so this entry counts as a new one and takes `opened`
    // from 1 to 2.
    ASSERT_EQ(door->opened, 2);
    // No exit call follows for the destroyed character. The area has to notice the dead reference
    // by itself, raise triggerExit (1 to 2) and drop the entry.
    Engine::Object::DestroyImmediate(jumper.object);
    Steps(5);
    EXPECT_EQ(exits, 2);
    EXPECT_TRUE(area->hitPlayers.empty());
}

// Sends the same touches from an own, a remote and a bot character to three components; one answer
// out of three touches shows the filter at work.
TEST_F(GearUtilitiesTest, SelfTriggersAndCollidersAnswerOnlyThisPeersOwnPlayer)
{
    As(RuntimeType::client);
    Floor();
    auto* atOnce = Engine::SceneObject::Create("Hint")->AddComponent<SelfTrigger>();
    auto* grounded = Engine::SceneObject::Create("Landing")->AddComponent<SelfTrigger>();
    // Only this trigger waits for the ground; the other keeps the default and answers during the
    // enter call.
    grounded->onGroundCheck = true;
    auto* touch = Engine::SceneObject::Create("Wall")->AddComponent<SelfCollider>();
    int hints = 0, landings = 0, touches = 0;
    atOnce->triggerEnter.AddListener([&] { ++hints; });
    grounded->triggerEnter.AddListener([&] { ++landings; });
    touch->triggerEnter.AddListener([&] { ++touches; });
    // The own player starts in the air while the other two already stand. If the filter let those
    // through, `landings` would rise before the own player is moved, so the 0 below covers both
    // the filter and the wait.
    GearCharacter own = MakeCharacter("Own", Who::Own, {0, 5, 0});
    GearCharacter remote = MakeCharacter("Remote", Who::Remote, {3, kStandHeight, 0});
    GearCharacter bot = MakeCharacter("Bot", Who::Bot, {6, kStandHeight, 0});
    Steps(2);

    for (GearCharacter* c : {&own, &remote, &bot})
    {
        atOnce->OnTriggerEnter(*c->collider);
        grounded->OnTriggerEnter(*c->collider);
        touch->OnContactEnter(ContactWith(*c));
    }
    EXPECT_EQ(hints, 1);
    EXPECT_EQ(touches, 1);
    Steps(3);
    EXPECT_EQ(landings, 0) << "waits until the own player stands";
    // No second enter is sent: the earlier one is still pending and is answered once the player
    // stands.
    own.object->GetTransform()->SetPosition({0, kStandHeight, 0});
    Steps(4);
    EXPECT_EQ(landings, 1);
}

// ---------------- push areas ----------------

class RecordingPresentation : public IGearPresentation
{
public:
    // Holds the volume of each call in order; the component it was meant for is not kept.
    std::vector<float> volumes;
    void SetVolume(Engine::Component&, float volume) override { volumes.push_back(volume); }
};

TEST_F(GearUtilitiesTest, AFanShowsItsLevelOnItsVisualAndSound)
{
    RecordingPresentation presentation;
    // The registered pointer refers to a local object, so it has to be cleared again before the
    // test ends.
    IGearPresentation::SetCurrent(&presentation);
    Engine::SceneObject* fan = Engine::SceneObject::Create("Fan");
    auto* area = fan->AddComponent<ForceArea>();
    auto* visual = fan->AddComponent<Engine::MeshRenderer>();
    // Shared materials can be used by several renderers. The test keeps its own handle on this one
    // to see that the fan writes to the renderer's instance and leaves the shared one without the
    // property.
    auto shared = std::make_shared<Engine::Material>("fan");
    visual->SetSharedMaterial(shared);
    area->fanEffect = visual;
    area->audioEffect = fan->AddComponent<KeepPosition>(); // stands in for the audio source
    // Index -1 shows as 0 in the first component of the vector and as volume 0, while index 3
    // shows as 3 with volume 0.9.
    area->SetIndex(-1);
    EXPECT_EQ(visual->GetMaterial()->GetVector("_Tilling"), Engine::Vector4(0, 1, 0, 0));
    area->SetIndex(3);
    EXPECT_EQ(visual->GetMaterial()->GetVector("_Tilling"), Engine::Vector4(3, 1, 0, 0));
    EXPECT_FALSE(shared->HasProperty("_Tilling")) << "the fan writes its own instance";
    // One volume for each SetIndex() call so far, hence two. The same count after the next call
    // proves that a fan without an audio component sends none.
    ASSERT_EQ(presentation.volumes.size(), 2u);
    EXPECT_EQ(presentation.volumes[0], 0.0f);
    EXPECT_NEAR(presentation.volumes[1], 0.9f, 1e-6f);
    area->audioEffect = nullptr;
    area->SetIndex(1);
    EXPECT_EQ(presentation.volumes.size(), 2u) << "no sound, no volume";
    // Null also plays the peer that has no presentation at all: the next SetIndex() must cope with
    // it and still write the material.
    IGearPresentation::SetCurrent(nullptr);
    area->SetIndex(2); // a battle server has no sound but keeps the material state
    EXPECT_EQ(visual->GetMaterial()->GetVector("_Tilling"), Engine::Vector4(2, 1, 0, 0));
}

TEST_F(GearUtilitiesTest, AFanMovesOnlyTheCharactersThisPeerSimulates)
{
    As(RuntimeType::client);
    Floor();
    Engine::SceneObject* fan = Engine::SceneObject::Create("Fan");
    // A yaw of 90 turns the local +Z to world +X. The characters all start at x = 0 and are spread
    // along z, so x shows the push and nothing else.
    fan->GetTransform()->SetEulerAngles({0, 90, 0}); // blows along +x
    auto* area = fan->AddComponent<ForceArea>();
    area->SetForce(0.05f);
    GearCharacter own = MakeCharacter("Own", Who::Own, {0, kStandHeight, 0});
    GearCharacter remote = MakeCharacter("Remote", Who::Remote, {0, kStandHeight, 5});
    GearCharacter bot = MakeCharacter("Bot", Who::Bot, {0, kStandHeight, 10});
    Engine::SceneObject* hand = Engine::SceneObject::Create("Hand");
    // The hand hangs below the own character but carries no walker itself. Its enter must
    // therefore add nothing, although a search through its parents would find one.
    hand->GetTransform()->SetParent(own.object->GetTransform(), false);
    auto* handBox = hand->AddComponent<Engine::BoxCollider>();
    own.object->AddComponent<Engine::BoxCollider>(); // a second collider on the character
    // Index 1 relies on the order of adding: the character's own collider came first and this box
    // second.
    Engine::Collider* second = own.object->GetComponents<Engine::Collider>()[1];
    Steps(2);

    for (GearCharacter* c : {&own, &remote, &bot})
        area->OnTriggerEnter(*c->collider);
    area->OnTriggerEnter(*second);
    area->OnTriggerEnter(*handBox); // no walker on that object
    // Five enters leave two entries, both for the own player. One entry per collider lets each
    // exit take away one, so the character stays listed until its last collider has left.
    EXPECT_EQ(area->hitPlayers.size(), 2u) << "the own player once per collider; others move themselves";
    Steps(10);
    // The own player must have moved clearly, while the other two may not leave x = 0 by more than
    // 0.0001.
    EXPECT_GT(own.object->GetTransform()->Position().x, 0.4f);
    EXPECT_NEAR(remote.object->GetTransform()->Position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(bot.object->GetTransform()->Position().x, 0.0f, 1e-4f) << "a client does not move bots";
    area->OnTriggerExit(*second);
    EXPECT_EQ(area->hitPlayers.size(), 1u);
    area->OnTriggerExit(*own.collider);
    EXPECT_TRUE(area->hitPlayers.empty());

    // The same empty area under the server role: of the two enters only the bot's is kept, since a
    // remote player is moved by its own peer.
    As(RuntimeType::server);
    area->OnTriggerEnter(*bot.collider);
    area->OnTriggerEnter(*remote.collider);
    EXPECT_EQ(area->hitPlayers.size(), 1u) << "the server moves its bots";
}

TEST_F(GearUtilitiesTest, ForceBehaviourKicksBodiesTowardsNegativeZ)
{
    auto* kicker = Engine::SceneObject::Create("Kicker")->AddComponent<ForceBehaviour>();
    kicker->force = 50.0f;
    Engine::SceneObject* crate = Engine::SceneObject::Create("Crate");
    auto* body = crate->AddComponent<Engine::Rigidbody>();
    // Without gravity the kick is the only thing that can change the velocity.
    body->SetUseGravity(false);
    auto* box = crate->AddComponent<Engine::BoxCollider>();
    Engine::Contact contact;
    contact.collider = box;
    contact.rigidbody = body;
    kicker->OnContactEnter(contact);
    // The velocity is read after a physics step because a force only turns into speed when the
    // step runs.
    Steps(1);
    EXPECT_LT(body->Velocity().z, 0.0f);
    EXPECT_NEAR(body->Velocity().x, 0.0f, 1e-6f);
    // Has a collider but no rigidbody, as when static geometry is touched. There is nothing to
    // measure; the call just has to return.
    Engine::Contact staticContact;
    staticContact.collider = box;
    kicker->OnContactEnter(staticContact); // nothing to push
}

TEST_F(GearUtilitiesTest, AWoodLogKnockBackIsAVelocityChangeThenASteadyPush)
{
    Floor();
    GearCharacter c = MakeCharacter("Hit", Who::Bot, {0, kStandHeight, 0});
    Steps(1);
    // Speed 4 along +X with a set-back time of 0: the routine finishes inside StartRoutine and
    // leaves a velocity change of (4, 0, 0), read here before a step can consume it.
    Engine::RoutineHandle quick = c.walker->StartRoutine(
        AwcExtend4WoodLog::AddContinuousSpeedToChar(c.walker, {1, 0, 0}, 4.0f, 0.0f, 2.0f));
    EXPECT_FALSE(quick.IsRunning()) << "no set-back time: the velocity change alone";
    EXPECT_EQ(c.walker->GetForce(Engine::ForceMode::VelocityChange), Vector3(4, 0, 0));
    Steps(1);
    // The reverse case, no velocity change but a push over 0.1 s. It runs at first, and seven
    // steps are enough to outlast it.
    Engine::RoutineHandle push = c.walker->StartRoutine(
        AwcExtend4WoodLog::AddContinuousSpeedToChar(c.walker, {1, 0, 0}, 0.0f, 0.1f, 2.0f));
    EXPECT_TRUE(push.IsRunning());
    Steps(7);
    EXPECT_FALSE(push.IsRunning());
    // A character that goes ends the push.
    Engine::RoutineHandle gone =
        Engine::SceneObject::Create("Log")->AddComponent<KeepPosition>()->StartRoutine(
            AwcExtend4WoodLog::AddContinuousSpeedToChar(c.walker, {1, 0, 0}, 0.0f, 5.0f, 2.0f));
    // The routine belongs to the Log object, which lives on, so it does not stop along with its
    // owner. With 5 s to run it can only have ended after two steps because it saw that the
    // character was gone.
    Engine::Object::DestroyImmediate(c.object);
    Steps(2);
    EXPECT_FALSE(gone.IsRunning());
}

// ---------------- small level utilities ----------------

TEST_F(GearUtilitiesTest, AutoRotateTurnsADegreeAFrameOnServersOnly)
{
    // One spinner goes through all three roles, so the angles add up: 0 as client, 60 as server,
    // 90 as host.
    auto* spinner = Engine::SceneObject::Create("Spinner")->AddComponent<AutoRotateBehaviour>();
    spinner->speed = {0, 1, 0};
    As(RuntimeType::client);
    Frames(30, 1.0f / 60.0f);
    EXPECT_NEAR(
        Engine::Quaternion::Angle(spinner->GetTransform()->Rotation(), Engine::Quaternion::Identity()), 0.0f,
        1e-3f);
    As(RuntimeType::server);
    Frames(60, 1.0f / 60.0f);
    EXPECT_NEAR(spinner->GetTransform()->EulerAngles().y, 60.0f, 0.01f)
        << "60 degrees in a second at 60 frames";
    As(RuntimeType::host);
    // Again one second, but with 30 frames in place of 60. A turn per frame adds 30 degrees and
    // ends at 90; a turn per second would have reached 120.
    Frames(30, 1.0f / 30.0f);
    EXPECT_NEAR(spinner->GetTransform()->EulerAngles().y, 90.0f, 0.01f) << "per frame, not per second";
}

TEST_F(GearUtilitiesTest, KeepPositionOpenPyRootAndAnimEventsDoTheirOneJob)
{
    Engine::SceneObject* post = Engine::SceneObject::Create("Post");
    post->GetTransform()->SetPosition({1, 2, 3});
    post->AddComponent<KeepPosition>();
    // Moved after the component was added, so the position to return to is already stored as (1,
    // 2, 3).
    post->GetTransform()->SetPosition({9, 9, 9});
    Frames(1);
    EXPECT_EQ(post->GetTransform()->Position(), Vector3(1, 2, 3));

    Engine::SceneObject* root = Engine::SceneObject::Create("PY_root");
    root->SetActive(false);
    auto* opener = Engine::SceneObject::Create("Opener")->AddComponent<OpenPyRoot>();
    opener->go = root;
    // Nine frames of 0.1 s make 0.9 s and the root is still closed; two more make 1.1 s and it is
    // open. The check at exactly 1.0 s is avoided, where rounding could decide either way.
    Frames(9, 0.1f);
    EXPECT_FALSE(root->ActiveSelf());
    Frames(2, 0.1f);
    EXPECT_TRUE(root->ActiveSelf());

    Engine::SceneObject* obstacle = Engine::SceneObject::Create("Obstacle");
    obstacle->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(nextViewId++);
    auto* animator = obstacle->AddComponent<Engine::Animator>();
    auto* events = obstacle->AddComponent<AnimEvents>();
    Frames(1);
    Engine::AnimationEvent clipEvent;
    EXPECT_TRUE(events->OnAnimationEvent("FastMoveSpeed", clipEvent));
    EXPECT_EQ(animator->speed, 2.0f);
    EXPECT_TRUE(events->OnAnimationEvent("SlowMoveSpeed", clipEvent));
    EXPECT_EQ(animator->speed, 0.2f);
    // An unknown name is refused, so the event can be told apart from one that was handled.
    EXPECT_FALSE(events->OnAnimationEvent("Explode", clipEvent));
    // A Ref turns false once its object is destroyed, whereas the raw `obstacle` pointer could no
    // longer be used for the check.
    const Engine::Ref<Engine::SceneObject> removed = obstacle;
    events->OnAnimationEvent("EndDestroy", clipEvent); // outside a room: removed locally
    Frames(1);
    EXPECT_FALSE(removed);
}

TEST_F(GearUtilitiesTest, SetTransformOnceHidesAClientsObjectUntilTheFirstPoseArrives)
{
    As(RuntimeType::client);
    Engine::SceneObject* gate = Engine::SceneObject::Create("Gate");
    Engine::SceneObject* physics = Engine::SceneObject::Create("PY_root");
    // The child's name matters: the pose's position goes to the gate itself, its scale to this
    // physics root.
    physics->GetTransform()->SetParent(gate->GetTransform(), false);
    auto* once = gate->AddComponent<SetTransformOnce>();
    Frames(1);
    EXPECT_FALSE(gate->ActiveSelf()) << "hidden until the server's pose arrives";

    const Engine::Quaternion turned = Engine::Quaternion::Euler(0, 45, 0);
    // Called directly, as if it had just arrived. It has to work on an inactive object, because
    // the gate is hidden at this moment.
    once->RpcSetPosition({1, 2, 3}, turned, {2, 2, 2});
    EXPECT_TRUE(gate->ActiveSelf());
    EXPECT_EQ(gate->GetTransform()->Position(), Vector3(1, 2, 3));
    EXPECT_EQ(physics->GetTransform()->LocalScale(), Vector3(2, 2, 2));
    // Differs from the first pose in each value, so any part of it that got through would show.
    once->RpcSetPosition({7, 7, 7}, Engine::Quaternion::Identity(), {5, 5, 5});
    EXPECT_EQ(gate->GetTransform()->Position(), Vector3(1, 2, 3)) << "a second pose is ignored";
    EXPECT_EQ(physics->GetTransform()->LocalScale(), Vector3(2, 2, 2));

    // Without a physics root the scale is left alone.
    Engine::SceneObject* plain = Engine::SceneObject::Create("Plain");
    auto* plainOnce = plain->AddComponent<SetTransformOnce>();
    // A scale of zero is sent so that writing it to the object by mistake could not be missed.
    plainOnce->RpcSetPosition({0, 1, 0}, Engine::Quaternion::Identity(), {0, 0, 0});
    EXPECT_EQ(plain->GetTransform()->LocalScale(), Vector3(1, 1, 1));

    // A server places its own copy and ignores the pose.
    As(RuntimeType::server);
    Engine::SceneObject* served = Engine::SceneObject::Create("Served");
    auto* servedOnce = served->AddComponent<SetTransformOnce>();
    // Sent before any frame has run, so the position at the origin shows the role being checked in
    // the call itself.
    servedOnce->RpcSetPosition({4, 4, 4}, Engine::Quaternion::Identity(), {});
    EXPECT_EQ(served->GetTransform()->Position(), Vector3(0, 0, 0));
    Frames(2);
    EXPECT_TRUE(served->ActiveSelf());
    EXPECT_EQ(served->GetComponent<SetTransformOnce>(), nullptr) << "a dedicated server removes it";
    As(RuntimeType::host);
    auto* hosted = Engine::SceneObject::Create("Hosted")->AddComponent<SetTransformOnce>();
    Frames(2);
    EXPECT_EQ(hosted->GetSceneObject()->GetComponent<SetTransformOnce>(), hosted) << "a host keeps it";
}

TEST_F(GearUtilitiesTest, SetPositionOnceTakesTheFirstPositionAndRemovesItself)
{
    As(RuntimeType::client);
    Engine::SceneObject* marker = Engine::SceneObject::Create("Marker");
    auto* once = marker->AddComponent<SetPositionOnce>();
    Frames(1);
    once->RpcSetPositionClient({3, 0, 0});
    // Both arrive within one frame, while the component still exists. Keeping x = 3 therefore
    // depends on its own memory of the first call, not on having been removed.
    once->RpcSetPositionClient({6, 0, 0});
    EXPECT_EQ(marker->GetTransform()->Position(), Vector3(3, 0, 0));
    Frames(1);
    EXPECT_EQ(marker->GetComponent<SetPositionOnce>(), nullptr);

    As(RuntimeType::server);
    Engine::SceneObject* served = Engine::SceneObject::Create("Served");
    served->AddComponent<SetPositionOnce>();
    // No position is ever sent to this copy; under the server role the component goes away without
    // waiting for one.
    Frames(2);
    EXPECT_EQ(served->GetComponent<SetPositionOnce>(), nullptr) << "the server sends and removes it";
}

} // namespace
} // namespace Wobbly::Testing
