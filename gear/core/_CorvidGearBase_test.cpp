/*
 * Drives the gear base with made-up characters and compares the hook calls that RecordingGear2
 * logs, name and order included, for server, client and host. One table covers touch routing;
 * further tests cover the careStay switch, the duck exclusion, the parenting of remote players and
 * the start-up counts. Each test picks its role with As before making the gear.
 */
#include "gear/core/_CorvidGearBase.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneRegistry.h"
#include "gear/core/GearTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Calls = std::vector<std::string>;

// What the bots' duck carries; the duck test below looks for it.
class DuckMarker : public Engine::Component
{
};

bool CarriesDuckMarker(const Engine::SceneObject& object)
{
    return object.GetComponent<DuckMarker>() != nullptr;
}

class SecondGearBaseTest : public GearTest
{
protected:
    void TearDown() override
    {
        // The duck test is a static shared by all gear, so one left installed would carry over
        // into the next test.
        _CorvidGearBase::IsDuckNpc = nullptr;
        GearTest::TearDown();
    }
};

// Runs one entry, stay and exit per row on a fresh gear and character. The lists hold the calls in
// order, so a row also fails when the right hooks come in the wrong sequence.
TEST_F(SecondGearBaseTest, TouchRoutingReportsStaysAndOtherPlayersByRole)
{
    enum class Via
    {
        Trigger,
        Contact
    };
    struct Row
    {
        RuntimeType role;
        Who who;
        Via via;
        Calls expected;
    };
    // An example is the first row: on a server a remote human's entry and exit give only the
    // Character calls, because RouteOnClient returns on a peer that is no client and the Self
    // hooks there need a bot. The same human on a host gets the OtherPlayer calls as well.
    const std::vector<Row> rows = {
        // Trigger entry, stay and exit.
        {RuntimeType::server, Who::Remote, Via::Trigger, {"CharacterEnter", "CharacterExit"}},
        {RuntimeType::server,
         Who::Bot,
         Via::Trigger,
         {"CharacterEnter", "SelfEnter:C", "SelfStay:C", "CharacterExit", "SelfExit:C"}},
        {RuntimeType::client,
         Who::Own,
         Via::Trigger,
         {"CharacterEnter", "SelfEnter:C", "SelfStay:C", "CharacterExit", "SelfExit:C"}},
        {RuntimeType::client,
         Who::Remote,
         Via::Trigger,
         {"CharacterEnter", "OtherPlayerEnter:C", "OtherPlayerStay:C", "CharacterExit", "OtherPlayerExit:C"}},
        {RuntimeType::client, Who::Bot, Via::Trigger, {"CharacterEnter", "CharacterExit"}},
        {RuntimeType::host,
         Who::Bot,
         Via::Trigger,
         {"CharacterEnter", "SelfEnter:C", "SelfStay:C", "CharacterExit", "SelfExit:C"}},
        {RuntimeType::host,
         Who::Remote,
         Via::Trigger,
         {"CharacterEnter", "OtherPlayerEnter:C", "OtherPlayerStay:C", "CharacterExit", "OtherPlayerExit:C"}},
        // Contacts never call CharacterEnter or CharacterExit; the server hears every contact stay.
        {RuntimeType::server, Who::Remote, Via::Contact, {"SelfStayOnServer:C"}},
        {RuntimeType::server,
         Who::Bot,
         Via::Contact,
         {"SelfEnter:C", "SelfStay:C", "SelfStayOnServer:C", "SelfExit:C"}},
        {RuntimeType::client, Who::Own, Via::Contact, {"SelfEnter:C", "SelfStay:C", "SelfExit:C"}},
        {RuntimeType::client,
         Who::Remote,
         Via::Contact,
         {"OtherPlayerEnter:C", "OtherPlayerStay:C", "OtherPlayerExit:C"}},
        {RuntimeType::host,
         Who::Own,
         Via::Contact,
         {"SelfEnter:C", "SelfStayOnServer:C", "SelfStay:C", "SelfExit:C"}},
    };
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const Row& row = rows[i];
        As(row.role);
        auto* gear = MakeGear<RecordingGear2>();
        GearCharacter c = MakeCharacter("C", row.who);
        if (row.via == Via::Trigger)
        {
            gear->TriggerEnter(*c.collider);
            gear->TriggerStay(*c.collider);
            gear->TriggerExit(*c.collider);
        }
        else
        {
            const Engine::Contact contact = ContactWith(c);
            gear->CollisionEnter(contact);
            gear->CollisionStay(contact);
            gear->CollisionExit(contact);
        }
        EXPECT_EQ(gear->log.calls, row.expected) << "row " << i;
        // The exit must also remove the record, not just report it.
        EXPECT_TRUE(gear->characters.empty()) << "row " << i;
        // Both go before the next row, which switches the role and makes its own pair.
        Engine::Object::DestroyImmediate(gear->GetSceneObject());
        Engine::Object::DestroyImmediate(c.object);
    }
}

// One character touches by trigger and by contact at once, which shows that both share a single
// record: the first touch reports the entry and the last one to end reports the exit.
TEST_F(SecondGearBaseTest, WithoutCareStayOnlyContactStaysReport)
{
    As(RuntimeType::host);
    auto* gear = MakeGear<RecordingGear2>();
    gear->careStay = false;
    GearCharacter own = MakeCharacter("Own", Who::Own);
    gear->TriggerEnter(*own.collider);
    // The record exists by now, so careStay alone is what silences this stay.
    gear->TriggerStay(*own.collider);
    EXPECT_THAT(gear->log.calls, ElementsAre("CharacterEnter", "SelfEnter:Own"));
    gear->log.calls.clear();
    const Engine::Contact contact = ContactWith(own);
    gear->CollisionEnter(contact); // refreshes the trigger record
    gear->CollisionStay(contact);
    // No SelfEnter appears, since the trigger had already recorded the character. The server's
    // hook comes before the client's because CollisionStay routes to the client last.
    EXPECT_THAT(gear->log.calls, ElementsAre("SelfStayOnServer:Own", "SelfStay:Own"));
    gear->log.calls.clear();
    gear->TriggerExit(*own.collider);
    EXPECT_THAT(gear->log.calls, IsEmpty()) << "the contact keeps the record";
    gear->CollisionExit(contact);
    EXPECT_THAT(gear->log.calls, ElementsAre("SelfExit:Own")) << "no CharacterExit for a contact";
}

TEST_F(SecondGearBaseTest, ADuckBotTaggedPlayerIsNoCharacter)
{
    _CorvidGearBase::IsDuckNpc = &CarriesDuckMarker;
    As(RuntimeType::server);
    auto* gear = MakeGear<RecordingGear2>();
    GearCharacter duck = MakeCharacter("Duck", Who::Bot);
    // Added before the first touch, so GetCharacter already turns the object down when the entry
    // arrives.
    duck.object->AddComponent<DuckMarker>();
    gear->TriggerEnter(*duck.collider);
    gear->TriggerStay(*duck.collider);
    gear->TriggerExit(*duck.collider);
    const Engine::Contact contact = ContactWith(duck);
    gear->CollisionEnter(contact);
    gear->CollisionExit(contact);
    // The duck is handled as an ordinary object: one pair of calls for the trigger and one for the
    // contact. The trigger stay in between adds nothing, as GetCharacter returns null for it.
    EXPECT_THAT(gear->log.calls,
                ElementsAre("OtherEnter:Duck", "OtherExit:Duck", "OtherEnter:Duck", "OtherExit:Duck"));
    EXPECT_TRUE(gear->characters.empty());
}

// Follows one remote player through entry, exit, a second entry and the destruction of the gear,
// with the own player beside it for contrast.
TEST_F(SecondGearBaseTest, RemotePlayersRideThePhysicsRootOnClientsOnly)
{
    As(RuntimeType::client);
    auto* gear = MakeGear<RecordingGear2>("Platform", {0, 2, 0});
    // The child has to be in place before the step below, in which start-up looks up the roots.
    Engine::SceneObject* physicsRoot = Engine::SceneObject::Create("PY_root");
    physicsRoot->GetTransform()->SetParent(gear->GetTransform(), false);
    gear->SetNetTransformParent = true;
    Steps(1);
    ASSERT_EQ(gear->GetPY_root(), physicsRoot);

    GearCharacter remote = MakeCharacter("Remote", Who::Remote, {1, 3, 0});
    GearCharacter own = MakeCharacter("Own", Who::Own, {-1, 3, 0});
    // A precondition for the scene checks further down: only a character that came from the kept
    // scene is put back there by Unride.
    ASSERT_EQ(remote.object->GetScene()->Name(), Engine::SceneRegistry::kKeptSceneName);
    gear->TriggerEnter(*remote.collider);
    gear->TriggerEnter(*own.collider);
    EXPECT_EQ(remote.object->GetTransform()->GetParent(), physicsRoot->GetTransform());
    // The own player is routed to SelfEnter and never reaches OtherPlayerEnter, where the
    // parenting happens.
    EXPECT_EQ(own.object->GetTransform()->GetParent(), nullptr) << "the own player is never parented";
    EXPECT_EQ(remote.object->GetTransform()->Position(), Engine::Vector3(1, 3, 0)) << "keeps its world pose";

    gear->TriggerExit(*remote.collider);
    EXPECT_EQ(remote.object->GetTransform()->GetParent(), nullptr);
    // Unparenting alone would leave it in the level's scene; the kept flag noted on entry brings
    // it back.
    EXPECT_EQ(remote.object->GetScene()->Name(), Engine::SceneRegistry::kKeptSceneName)
        << "back among the objects that outlive a level";

    // A rider still on the gear when the gear goes survives it.
    gear->TriggerEnter(*remote.collider);
    Engine::Object::DestroyImmediate(gear->GetSceneObject());
    ASSERT_FALSE(remote.object->IsDestroyed());
    // OnDestroyed must have released the rider before the gear's children were destroyed with it.
    EXPECT_EQ(remote.object->GetTransform()->GetParent(), nullptr);
    EXPECT_TRUE(remote.object->ActiveInHierarchy());
    EXPECT_EQ(remote.object->GetScene()->Name(), Engine::SceneRegistry::kKeptSceneName);
    // Further steps would expose a removal that takes effect late.
    Steps(2);
    EXPECT_FALSE(remote.object->IsDestroyed());
}

// The flag is on and the character is remote, so what prevents the parenting is that RouteOnClient
// returns early on a peer that is no client.
TEST_F(SecondGearBaseTest, OnADedicatedServerRidersAreNeverParented)
{
    As(RuntimeType::server);
    auto* gear = MakeGear<RecordingGear2>();
    gear->SetNetTransformParent = true;
    // Lets start-up resolve the roots first, so a missing PY_root cannot be the reason that
    // nothing is parented.
    Steps(1);
    GearCharacter remote = MakeCharacter("Remote", Who::Remote);
    gear->TriggerEnter(*remote.collider);
    EXPECT_EQ(remote.object->GetTransform()->GetParent(), nullptr);
}

// The host row matters most: it expects one server and one client init, both from the single
// InitOnConnected call in OnStartClient, since OnStartServer returns early there.
TEST_F(SecondGearBaseTest, StartUpRunsEachRolesInitOnceAndResolvesTheRoots)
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
        auto* gear = MakeGear<RecordingGear2>();
        Steps(2);
        EXPECT_TRUE(gear->_isInited);
        EXPECT_EQ(gear->serverInits, row.serverInits);
        EXPECT_EQ(gear->clientInits, row.clientInits);
        // This gear has no child objects to serve as roots, so both roots fall back to the gear's
        // own object.
        EXPECT_EQ(gear->PR_root.Get(), gear->GetSceneObject());
        EXPECT_EQ(gear->GetPY_root(), gear->GetSceneObject());
        Engine::Object::DestroyImmediate(gear->GetSceneObject());
    }
}

} // namespace
} // namespace Wobbly::Testing
