/*
 * Drives a recording gear through touches, steps and runtime roles and compares its hook log,
 * records and effect counts with exact expectations. Touches are fed straight into the entry
 * points, while Steps and Frames run start-up, the trigger loop and the speed measurement. The
 * role chosen with As decides which hooks and effects are due, so a case sets it before making its
 * gear, and one case changes it midway. Cases that install a level or message relay through
 * SetCurrent hand over a local object and take it out again before it goes out of scope.
 */
#include "gear/core/CorvidGearBase.h"

#include "engine/animation/Animator.h"
#include "gear/core/AnimationAgent.h"
#include "gear/core/GearMessageRelay.h"
#include "gear/core/GearTestSupport.h"
#include "player/walker/WalkerTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Calls = std::vector<std::string>;

// Selects the pair of entry points that Touch drives. The expected hooks differ: a contact never
// leads to OnPlayerEnterServer or OnPlayerExitServer.
enum class Via
{
    Trigger,
    Contact
};

class CorvidGearBaseTest : public GearTest
{
protected:
    // One entry and the matching exit of the character.
    static void Touch(RecordingGear& gear, const GearCharacter& c, Via via)
    {
        // Entry and exit follow each other with no step between them, so the log holds only what
        // the entry points run directly.
        if (via == Via::Trigger)
        {
            gear.TriggerEnter(*c.collider);
            gear.TriggerExit(*c.collider);
        }
        else
        {
            // One contact serves both calls, so the exit names the same collider as the entry.
            const Engine::Contact contact = ContactWith(c);
            gear.CollisionEnter(contact);
            gear.CollisionExit(contact);
        }
    }
};

// Covers the routing as a table of role, character and kind of touch. On a host, the own player in
// a trigger volume yields three enter hooks and three exit hooks; the same player by contact
// yields two of each, because the server pair belongs to volumes only.
TEST_F(CorvidGearBaseTest, TouchRoutingRunsEachHookOnThePeerItBelongsTo)
{
    struct Row
    {
        RuntimeType role;
        Who who;
        Via via;
        Calls expected;
    };
    // The lists are compared as sequences, so the order is part of the rule: the record hook comes
    // first, then the self hook, then the server hook.
    const std::vector<Row> rows = {
        // A dedicated server hears every character in a trigger volume and acts for its bots.
        {RuntimeType::server,
         Who::Remote,
         Via::Trigger,
         {"CharacterEnter", "OnPlayerEnterServer:C", "CharacterExit", "OnPlayerExitServer:C"}},
        {RuntimeType::server,
         Who::Bot,
         Via::Trigger,
         {"CharacterEnter", "SelfEnter:C", "OnPlayerEnterServer:C", "CharacterExit", "SelfExit:C",
          "OnPlayerExitServer:C"}},
        {RuntimeType::server, Who::Remote, Via::Contact, {"CharacterEnter", "CharacterExit"}},
        {RuntimeType::server,
         Who::Bot,
         Via::Contact,
         {"CharacterEnter", "SelfEnter:C", "CharacterExit", "SelfExit:C"}},
        // A client acts for its own player only.
        {RuntimeType::client,
         Who::Own,
         Via::Trigger,
         {"CharacterEnter", "SelfEnter:C", "CharacterExit", "SelfExit:C"}},
        {RuntimeType::client, Who::Remote, Via::Trigger, {"CharacterEnter", "CharacterExit"}},
        {RuntimeType::client, Who::Bot, Via::Trigger, {"CharacterEnter", "CharacterExit"}},
        {RuntimeType::client,
         Who::Own,
         Via::Contact,
         {"CharacterEnter", "SelfEnter:C", "CharacterExit", "SelfExit:C"}},
        {RuntimeType::client, Who::Bot, Via::Contact, {"CharacterEnter", "CharacterExit"}},
        // A host does both.
        {RuntimeType::host,
         Who::Own,
         Via::Trigger,
         {"CharacterEnter", "SelfEnter:C", "OnPlayerEnterServer:C", "CharacterExit", "SelfExit:C",
          "OnPlayerExitServer:C"}},
        {RuntimeType::host,
         Who::Bot,
         Via::Trigger,
         {"CharacterEnter", "SelfEnter:C", "OnPlayerEnterServer:C", "CharacterExit", "SelfExit:C",
          "OnPlayerExitServer:C"}},
        {RuntimeType::host,
         Who::Remote,
         Via::Trigger,
         {"CharacterEnter", "OnPlayerEnterServer:C", "CharacterExit", "OnPlayerExitServer:C"}},
        {RuntimeType::host,
         Who::Own,
         Via::Contact,
         {"CharacterEnter", "SelfEnter:C", "CharacterExit", "SelfExit:C"}},
        {RuntimeType::host,
         Who::Bot,
         Via::Contact,
         {"CharacterEnter", "SelfEnter:C", "CharacterExit", "SelfExit:C"}},
    };
    // The index goes into the failure message and counts from zero in the order of the table.
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const Row& row = rows[i];
        // The role is set before the gear and the character are made, so both come into being
        // under it.
        As(row.role);
        auto* gear = MakeGear<RecordingGear>();
        GearCharacter c = MakeCharacter("C", row.who);
        Touch(*gear, c, row.via);
        EXPECT_EQ(gear->log.calls, row.expected) << "row " << i;
        // The record has to be gone even in rows where no SelfExit ran, since records are kept for
        // characters this peer does not act for.
        EXPECT_TRUE(gear->characters.empty()) << "row " << i;
        // Gear and character are destroyed within the pass, so no collider or record of one row
        // can reach the next.
        Engine::Object::DestroyImmediate(gear->GetSceneObject());
        Engine::Object::DestroyImmediate(c.object);
    }
}

TEST_F(CorvidGearBaseTest, AContactRecordSurvivesATriggerExitAndASecondVolumeAddsNoSecondEnter)
{
    // On a host the own player receives the record, self and server hooks alike, so any surplus or
    // lost call shows in the log.
    As(RuntimeType::host);
    auto* gear = MakeGear<RecordingGear>();
    GearCharacter own = MakeCharacter("Own", Who::Own);
    gear->TriggerEnter(*own.collider);
    ASSERT_NE(gear->FindRecord(*own.object), nullptr);
    // The timer of a new record starts full rather than at zero, which lets the first effect step
    // push at once.
    EXPECT_EQ(gear->FindRecord(*own.object)->forceTimer, 0.2f);
    // A record made by a trigger holds no contact. The difference matters below, where a stored
    // contact is what keeps the record through a trigger exit.
    EXPECT_FALSE(gear->FindRecord(*own.object)->collision.has_value());
    gear->TriggerEnter(*own.collider); // a second trigger volume of the gear
    // CharacterEnter runs once because the second entry adds no record, yet the self and server
    // hooks run again. A subclass must therefore bear repeated enters for one character.
    EXPECT_THAT(gear->log.calls, ElementsAre("CharacterEnter", "SelfEnter:Own", "OnPlayerEnterServer:Own",
                                             "SelfEnter:Own", "OnPlayerEnterServer:Own"));

    gear->log.calls.clear();
    const Engine::Contact contact = ContactWith(own);
    gear->CollisionEnter(contact); // refreshes the record, no hooks
    ASSERT_TRUE(gear->FindRecord(*own.object)->collision.has_value());
    EXPECT_EQ(gear->FindRecord(*own.object)->collision->collider.Get(), own.collider);
    // Nothing runs here, not even OnPlayerExitServer. The later contact exit brings only the
    // record and self hooks, so in this sequence the two server enters are answered by no server
    // exit.
    gear->TriggerExit(*own.collider);
    EXPECT_THAT(gear->log.calls, IsEmpty());
    EXPECT_NE(gear->FindRecord(*own.object), nullptr) << "the contact keeps it";
    gear->CollisionExit(contact);
    EXPECT_THAT(gear->log.calls, ElementsAre("CharacterExit", "SelfExit:Own"));
    EXPECT_EQ(gear->FindRecord(*own.object), nullptr);
}

TEST_F(CorvidGearBaseTest, ACharacterInsideADisablingVolumeLosesItsRecordSilently)
{
    As(RuntimeType::host);
    auto* gear = MakeGear<RecordingGear>();
    Engine::SceneObject* zone = Engine::SceneObject::Create("NoTouch");
    zone->GetTransform()->SetPosition({10, 0, 0});
    auto* box = zone->AddComponent<Engine::BoxCollider>();
    // An edge of 4 around x = 10 reaches from 8 to 12, which puts the character at 10 inside and
    // the one at the origin well outside.
    box->SetSize({4, 4, 4});
    box->SetIsTrigger(true);
    gear->disableColliderList = {box};
    Steps(1); // the volume joins the world, so that it has bounds

    GearCharacter outside = MakeCharacter("Outside", Who::Own, {0, 0, 0});
    GearCharacter inside = MakeCharacter("Inside", Who::Bot, {10, 0, 0});
    // The characters were placed after the first step, so another one lets physics take up their
    // positions.
    Steps(1);
    gear->TriggerEnter(*outside.collider);
    // The inside character is tried by contact and by trigger, since either entry could otherwise
    // add a record.
    gear->CollisionEnter(ContactWith(inside));
    gear->TriggerEnter(*inside.collider);
    EXPECT_THAT(gear->log.calls,
                ElementsAre("CharacterEnter", "SelfEnter:Outside", "OnPlayerEnterServer:Outside"));
    EXPECT_EQ(gear->FindRecord(*inside.object), nullptr);

    // A recorded character that walks into the volume loses its record at its next entry, silently.
    gear->log.calls.clear();
    outside.object->GetTransform()->SetPosition({10, 0, 0});
    Steps(1);
    gear->TriggerEnter(*outside.collider);
    EXPECT_EQ(gear->FindRecord(*outside.object), nullptr);
    // The entry above already dropped the record, so this exit finds none and runs no hook,
    // although on a host a recorded player would get three.
    gear->TriggerExit(*outside.collider);
    EXPECT_THAT(gear->log.calls, IsEmpty());
}

TEST_F(CorvidGearBaseTest, ObjectsThatAreNoCharacterAndGearObjectsAreReportedApart)
{
    As(RuntimeType::host);
    auto* gear = MakeGear<RecordingGear>();
    Steps(1); // starts: the layer "Gear" is resolved
    // The objects below are put on this layer, so it needs a valid index; otherwise the gear hooks
    // could not be told from the plain ones.
    ASSERT_GE(gear->gearLayer, 0);

    Engine::SceneObject* crate = Engine::SceneObject::Create("Crate");
    auto* crateBox = crate->AddComponent<Engine::BoxCollider>();
    Engine::SceneObject* hammer = Engine::SceneObject::Create("Hammer");
    Engine::SceneObject* head = Engine::SceneObject::Create("Head");
    // With a parent set, the gear hook receives Hammer while the plain hook still receives Head,
    // the object that was touched.
    head->GetTransform()->SetParent(hammer->GetTransform());
    head->SetLayer(gear->gearLayer);
    auto* headBox = head->AddComponent<Engine::BoxCollider>();
    Engine::SceneObject* loose = Engine::SceneObject::Create("Loose");
    loose->SetLayer(gear->gearLayer);
    auto* looseBox = loose->AddComponent<Engine::BoxCollider>();
    // Tagged "Player" but without a walker: no character either.
    Engine::SceneObject* statue = Engine::SceneObject::Create("Statue");
    statue->SetTag("Player");
    auto* statueBox = statue->AddComponent<Engine::BoxCollider>();

    gear->TriggerEnter(*crateBox);
    gear->TriggerStay(*crateBox);
    gear->TriggerExit(*crateBox);
    gear->TriggerStay(*headBox);
    Engine::Contact withLoose;
    // The collider is the only part of the contact filled in, and it is enough for the routing to
    // find the object.
    withLoose.collider = looseBox;
    gear->CollisionEnter(withLoose);
    gear->CollisionExit(withLoose);
    gear->TriggerEnter(*statueBox);
    // An object on the gear layer gets both reports, the gear hook first: one stay of the head
    // gives GearTriggerStay for Hammer and then OtherStay for Head.
    EXPECT_THAT(gear->log.calls,
                ElementsAre("OtherEnter:Crate", "OtherStay:Crate", "OtherExit:Crate",
                            "GearTriggerStay:Hammer", "OtherStay:Head", "GearCollisionEnter:Loose",
                            "OtherEnter:Loose", "GearCollisionExit:Loose", "OtherExit:Loose",
                            "OtherEnter:Statue"));
    EXPECT_TRUE(gear->characters.empty());
}

TEST_F(CorvidGearBaseTest, StartUpResolvesTheRootsAndRunsEachRolesInitOnce)
{
    struct Row
    {
        RuntimeType role;
        int serverInits;
        int clientInits;
    };
    for (const Row& row :
         {Row{RuntimeType::server, 1, 0}, Row{RuntimeType::client, 0, 1}, Row{RuntimeType::host, 1, 1}})
    {
        As(row.role);
        Engine::SceneObject* object = Engine::SceneObject::Create("Door");
        Engine::SceneObject* presentation = Engine::SceneObject::Create("PR_root");
        presentation->GetTransform()->SetParent(object->GetTransform());
        // Starts switched off so that the later check shows that start-up switched it on.
        presentation->SetActive(false);
        Engine::SceneObject* animated = Engine::SceneObject::Create("Leaf");
        animated->GetTransform()->SetParent(presentation->GetTransform());
        animated->AddComponent<AnimationAgent>();
        auto* animator = animated->AddComponent<Engine::Animator>();
        auto* body = object->AddComponent<Engine::Rigidbody>();
        body->SetIsKinematic(true);
        // Added last, so that the roots, the animator and the body are already there when start-up
        // looks for them.
        auto* gear = object->AddComponent<RecordingGear>();
        EXPECT_FALSE(gear->isInited);
        // More steps than one start needs, so an init that ran again on a later step would show as
        // a count above one.
        Steps(3);
        EXPECT_TRUE(gear->isInited);
        EXPECT_EQ(gear->serverInits, row.serverInits);
        EXPECT_EQ(gear->clientInits, row.clientInits);
        EXPECT_EQ(gear->PR_root.Get(), presentation);
        EXPECT_TRUE(presentation->ActiveSelf()) << "the presentation root is switched on";
        EXPECT_EQ(gear->PY_root.Get(), object) << "no physics root child: the gear itself";
        EXPECT_EQ(gear->animator.Get(), animator);
        EXPECT_EQ(gear->syncRigid.Get(), body);
        Engine::Object::DestroyImmediate(object);
    }
}

// Holds one gear and characters that differ in who simulates them, and reads the effect counts by
// character name.
class TriggerLoopTest : public CorvidGearBaseTest
{
protected:
    // A started gear touched by a bot, a command-driven human and a plain human.
    void SetUpTouched(RuntimeType role)
    {
        As(role);
        gear = MakeGear<RecordingGear>();
        Steps(1);
        ASSERT_TRUE(gear->isInited);
        bot = MakeCharacter("Bot", Who::Bot);
        command = MakeCharacter("Command", Who::Command);
        plain = MakeCharacter("Plain", Who::Remote);
        // All three get a record. Telling apart whom this server moves is left to the effect,
        // which is what the counts check.
        for (GearCharacter* c : {&bot, &command, &plain})
            gear->TriggerEnter(*c->collider);
    }
    // A name the log has not met reads as zero, so a character that was never moved needs no
    // entry.
    int Moves(const char* name) { return gear->log.movements[name]; }
    int Forces(const char* name) { return gear->log.forces[name]; }

    RecordingGear* gear = nullptr;
    GearCharacter bot, command, plain;
};

// Follows the bot's count over the steps: 1 at the edge, still 1 after the skipped step, 2 after
// the next, and 12 after ten more.
TEST_F(TriggerLoopTest, TheEnablingEdgeAppliesOnceAtOnceAndTheNextStepSkips)
{
    SetUpTouched(RuntimeType::server);
    Steps(2);
    EXPECT_EQ(Moves("Bot"), 0) << "not triggered";

    gear->wanted = true;
    Steps(1); // the frame's physics step runs before the trigger test
    EXPECT_TRUE(gear->canBeTriggered);
    // The physics step of this frame ran while the gear was still off, so this one movement comes
    // from the edge itself.
    EXPECT_EQ(Moves("Bot"), 1);
    EXPECT_EQ(Moves("Command"), 1);
    EXPECT_EQ(Moves("Plain"), 0) << "its own peer moves it";
    EXPECT_EQ(Forces("Bot"), 1) << "a new record pushes at the first effect step";
    Steps(1);
    EXPECT_EQ(Moves("Bot"), 1) << "the step after the edge applies nothing";
    Steps(1);
    EXPECT_EQ(Moves("Bot"), 2);
    EXPECT_EQ(Forces("Bot"), 1) << "the force waits for its interval";
    // Ten more effect steps raise the movements from 2 to 12, while the force timer fills just
    // once in that time and raises the pushes from 1 to 2.
    Steps(10);
    EXPECT_EQ(Moves("Bot"), 12);
    EXPECT_EQ(Forces("Bot"), 2);
    EXPECT_EQ(Moves("Plain"), 0);

    gear->wanted = false;
    Steps(1);
    // The baseline is taken after the switching-off step, because that step's physics runs before
    // the trigger test and still applies one effect.
    const int moved = Moves("Bot");
    Steps(5);
    EXPECT_EQ(Moves("Bot"), moved);
}

TEST_F(TriggerLoopTest, KnockDownsFollowTheForceStepAndDestroyedCharactersAreSkipped)
{
    FakeLevel level; // the walker asks the level for a haptic pulse at each knock-down
    IWalkerLevel::SetCurrent(&level);
    SetUpTouched(RuntimeType::server);
    gear->OutofControl = true;
    // Destroyed after its record was made, so the effect meets a record whose character is gone
    // and has to pass over it.
    Engine::Object::DestroyImmediate(command.object);
    gear->wanted = true;
    Steps(1);
    // Of the three records one character is destroyed and one is simulated by its own peer, which
    // leaves a single pulse.
    EXPECT_EQ(level.vibrations.size(), 1u) << "the bot alone is knocked down here";
    EXPECT_EQ(Moves("Bot"), 1);
    EXPECT_EQ(gear->characters.size(), 3u) << "a destroyed character's record waits for its exit";
    IWalkerLevel::SetCurrent(nullptr);
}

TEST_F(TriggerLoopTest, AClientAppliesTheEffectToItsOwnPlayerFromTheCallAndNotTwice)
{
    As(RuntimeType::client);
    gear = MakeGear<RecordingGear>();
    Steps(1);
    GearCharacter own = MakeCharacter("Own", Who::Own);
    bot = MakeCharacter("Bot", Who::Bot);
    gear->TriggerEnter(*own.collider);
    gear->TriggerEnter(*bot.collider);
    gear->wanted = true; // a client never decides
    Steps(2);
    EXPECT_FALSE(gear->canBeTriggered);
    EXPECT_EQ(Moves("Own"), 0);

    // Called directly in place of the server's broadcast. The handler must apply the first effect
    // itself, without waiting for a physics step.
    gear->RpcEnableTriggerClient();
    EXPECT_EQ(Moves("Own"), 1);
    EXPECT_EQ(Forces("Own"), 1);
    Steps(1);
    EXPECT_EQ(Moves("Own"), 1) << "the call applied this step's effect";
    Steps(3);
    // The skip covers one step only: 1 from the call plus 3 from these steps makes 4.
    EXPECT_EQ(Moves("Own"), 4);
    EXPECT_EQ(Moves("Bot"), 0) << "the server moves bots";

    gear->RpcDisableTriggerClient();
    Steps(3);
    EXPECT_EQ(Moves("Own"), 4);

    // A command-driven own player is moved by the server.
    own.object->GetComponent<Player>()->SetIsCommandEnabled(true);
    // The player became command-driven after its record was made. The count stays at 4 through the
    // call and the steps, so who moves it has to be judged at each effect and not at entry.
    gear->RpcEnableTriggerClient();
    Steps(3);
    EXPECT_EQ(Moves("Own"), 4);
}

// On a host the edge has two halves: the server side moves the bot and the client handler moves
// the own player. Counts of 1 for both show that neither half repeats the other's work.
TEST_F(TriggerLoopTest, AHostAppliesTheEdgeOnceToEveryoneItSimulates)
{
    As(RuntimeType::host);
    gear = MakeGear<RecordingGear>();
    Steps(1);
    GearCharacter own = MakeCharacter("Own", Who::Own);
    bot = MakeCharacter("Bot", Who::Bot);
    gear->TriggerEnter(*own.collider);
    gear->TriggerEnter(*bot.collider);
    gear->wanted = true;
    Steps(1);
    // Outside a room the enabling call is not sent; the host's own handler is what the call runs.
    gear->RpcEnableTriggerClient();
    EXPECT_EQ(Moves("Bot"), 1);
    EXPECT_EQ(Moves("Own"), 1);
    // Both characters skip this step, so the edge uses up a single step for the two halves
    // together.
    Steps(1);
    EXPECT_EQ(Moves("Bot"), 1);
    EXPECT_EQ(Moves("Own"), 1);
    Steps(1);
    EXPECT_EQ(Moves("Bot"), 2);
    EXPECT_EQ(Moves("Own"), 2);
}

// Keeps a copy of each message, so the case can read them after the call that sent them has
// returned.
class RecordingRelay : public IGearMessageRelay
{
public:
    void ClientRPCGameMessage(const GearEffectMessage& message) override { messages.push_back(message); }
    std::vector<GearEffectMessage> messages;
};

TEST_F(CorvidGearBaseTest, TheAffectedPlayersGoOutOnceFromTheServerWhenTheGearIsSwitchedOff)
{
    RecordingRelay relay;
    IGearMessageRelay::SetCurrent(&relay);
    GearCharacter thrower = MakeCharacter("Thrower", Who::Remote);
    GearCharacter hit = MakeCharacter("Hit", Who::Bot);
    struct Row
    {
        RuntimeType role;
        bool withOwner;
        bool withTargets;
        size_t messages;
    };
    // Two rows send and three do not. Each of those three breaks one condition: the role, the
    // owner or the targets.
    for (const Row& row : {Row{RuntimeType::server, true, true, 1}, Row{RuntimeType::host, true, true, 1},
                           Row{RuntimeType::client, true, true, 0}, Row{RuntimeType::server, false, true, 0},
                           Row{RuntimeType::server, true, false, 0}})
    {
        relay.messages.clear();
        // Every row is prepared as a server, because SetOwnerId acts there only. The row's own
        // role is put on just before the gear is switched off.
        As(RuntimeType::server);
        auto* gear = MakeGear<RecordingGear>("Bomb");
        Steps(1);
        gear->ItemType = 1003;
        if (row.withOwner)
            gear->SetOwnerId(thrower.view->ViewID());
        if (row.withTargets)
        {
            // The same player is added twice and then none at all, which must leave one target in
            // the message.
            gear->AddTriggerPlayer(hit.object->GetComponent<PlayerBase>());
            gear->AddTriggerPlayer(hit.object->GetComponent<PlayerBase>());
            gear->AddTriggerPlayer(nullptr);
        }
        As(row.role);
        gear->GetSceneObject()->SetActive(false);
        ASSERT_EQ(relay.messages.size(), row.messages);
        // Guards the index below, since the other rows have no message to read.
        if (row.messages == 1)
        {
            const GearEffectMessage& message = relay.messages[0];
            EXPECT_EQ(message.MessageType, 20);
            EXPECT_EQ(message.EffectValue, 1003);
            EXPECT_EQ(message.TargetPlayerInfoList.size(), 1u) << "one entry per user id";
            EXPECT_EQ(message.TriggerTime, 0.0f);
            EXPECT_FALSE(message.IsCombineMessage);
        }
        // Switched on again, the list starts empty.
        As(RuntimeType::server);
        relay.messages.clear();
        gear->GetSceneObject()->SetActive(true);
        EXPECT_TRUE(gear->_EffectPlayerList.empty());
        // With the list empty the second switching off sends nothing, even in the rows that sent a
        // message before.
        gear->GetSceneObject()->SetActive(false);
        EXPECT_TRUE(relay.messages.empty());
        Engine::Object::DestroyImmediate(gear->GetSceneObject());
    }
    IGearMessageRelay::SetCurrent(nullptr);
}

TEST_F(CorvidGearBaseTest, AnimationEventsLastOneFrameAndTheKinematicSpeedIsMeasured)
{
    As(RuntimeType::client);
    auto* gear = MakeGear<RecordingGear>();
    gear->enableKinematicSpeedCalculation = true;
    Steps(1);
    gear->AnimationEvent(GearAnimEvent::BS_TRIGGER);
    // The event stays readable until the next frame has run, which gives other code that frame to
    // react to it.
    EXPECT_EQ(gear->animationEvents.size(), 1u);
    // A move of 1 within a frame of 0.1 seconds has to be measured as a speed of 10.
    gear->GetTransform()->SetPosition({1, 0, 0});
    Frames(1, 0.1f);
    EXPECT_TRUE(gear->animationEvents.empty());
    EXPECT_NEAR(gear->GetPRRootVelocity().x, 10.0f, 1e-3f);
    // A time scale of zero gives a frame without duration, over which no speed can be computed, so
    // the last value has to stay.
    Engine::Time::SetTimeScale(0.0f);
    Frames(1, 0.1f); // a paused frame measures nothing
    // The scale is global and is restored at once, so that it does not stop time for the cases
    // that follow.
    Engine::Time::SetTimeScale(1.0f);
    EXPECT_NEAR(gear->GetPRRootVelocity().x, 10.0f, 1e-3f);
}

} // namespace
} // namespace Wobbly::Testing
