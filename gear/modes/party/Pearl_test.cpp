// Pearl buckets' linear and interval spawning, pearls' shadows and floor removal, a host's cup that
// catches pearls and spills at most `pearlNumber` of them per knock-over, and a battle server's cups
// that catch for bots and the scoring area that banks them.
#include "engine/physics/SphereCollider.h"
#include "engine/rendering/ParentConstraint.h"
#include "gear/core/GearFactory.h"
#include "gear/modes/party/Cup.h"
#include "gear/modes/party/PartyTestSupport.h"
#include "gear/modes/party/Pearl.h"
#include "gear/modes/party/PearlBucket.h"
#include "gear/modes/party/ScoringArea.h"
#include "net/objects/pools/INetworkTemplatePool.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using Corvid::Network::CorvidNetwork;

// Puts each test in an offline room with the pearl template registered under its root's name,
// which is how GearFactory finds it when a bucket or a test generates a pearl. The helpers give
// every object they make its own view id from nextViewId.
class PearlTest : public PartyTest
{
protected:
    void SetUp() override
    {
        PartyTest::SetUp();
        CorvidNetwork::SetOfflineMode(true);
        ASSERT_TRUE(CorvidNetwork::CreateRoom(Corvid::Network::EnterRoomParams{}));
        auto pearl = store.LoadTemplate("templates/party_pearl.json");
        ASSERT_NE(pearl, nullptr);
        CorvidNetwork::TemplatePool().RegisterTemplate(pearl->Root().name, pearl);
    }
    // The size of 0.5 and the mass of 3 differ from the bucket's defaults of 1, so a pearl that
    // shows them must have got them from GeneratePearl. startTime stays 0 unless the test sets it,
    // and then the first update only switches to State_Work.
    PearlBucket* Bucket(PearlBucket::PearlState pattern)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("Bucket");
        object->GetTransform()->SetPosition({0, 20, 0});
        object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(nextViewId++);
        auto* bucket = object->AddComponent<PearlBucket>();
        bucket->pearl = "PartyPearl";
        bucket->pearlState = pattern;
        bucket->radius = 2.0f;
        bucket->pearlSize = {0.5f, 0.5f, 0.5f};
        bucket->pearlMass = 3.0f;
        return bucket;
    }
    // A cup of this peer, not yet bound.
    Cup* MakeCup(const std::string& name)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create(name);
        auto* view = object->AddComponent<Corvid::Network::CorvidNetworkView>();
        view->SetViewID(nextViewId++);
        view->SetIsMine(true);
        Engine::SceneObject* root = Engine::SceneObject::Create("PY_root");
        root->GetTransform()->SetParent(object->GetTransform());
        Engine::SceneObject* inner = Engine::SceneObject::Create("InnerTrigger");
        inner->GetTransform()->SetParent(root->GetTransform());
        auto* cup = object->AddComponent<Cup>();
        // Most tests keep these values; the host's test replaces them with an offset of 1 and a
        // spill limit of 2.
        cup->cupPosOffset = {0, 2, 0};
        cup->pearlNumber = 1;
        return cup;
    }
    // A pearl of this peer with its physics root at the height.
    Pearl* CupPearl(const std::string& name, float height)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create(name);
        auto* view = object->AddComponent<Corvid::Network::CorvidNetworkView>();
        view->SetViewID(nextViewId++);
        view->SetIsMine(true);
        Engine::SceneObject* root = Engine::SceneObject::Create("PY_root");
        root->GetTransform()->SetParent(object->GetTransform());
        root->GetTransform()->SetPosition({0, height, 0});
        auto* body = root->AddComponent<Engine::Rigidbody>();
        // Without gravity the pearl stays at the height the test gave it until a cup takes it, so
        // the order by height is known in advance.
        body->SetUseGravity(false);
        root->AddComponent<Engine::SphereCollider>();
        return object->AddComponent<Pearl>();
    }
};

// Brackets the moment of the first pearl. The update that ends the start delay returns before it
// adds to timerOne, so counting begins one update later; 0.98 seconds then stay below timeOne, and
// 0.06 more bring the timer to about 1.04, which passes it once.
TEST_F(PearlTest, ALinearBucketSpawnsItsFirstPearlJustOverTimeOneAfterItStartsWorking)
{
    PearlBucket* bucket = Bucket(PearlBucket::PearlState::PearlState_linear);
    bucket->startTime = 0.5f;
    bucket->timeOne = 1.0f;
    Steps(1);
    Seconds(0.5f);
    EXPECT_EQ(bucket->m_curState, PearlBucket::State::State_Work);
    Seconds(0.98f);
    EXPECT_EQ(bucket->spawned, 0);
    Seconds(0.06f);
    ASSERT_EQ(bucket->spawned, 1);
    const auto pearls = Engine::Object::FindObjectsOfType<Pearl>();
    ASSERT_EQ(pearls.size(), 1u);
    const Engine::Vector3 at = pearls[0]->GetTransform()->Position();
    // The bucket has no center here, so the sphere lies around its own transform at height 20; the
    // small margin absorbs float rounding.
    EXPECT_LE(Engine::Vector3::Distance(at, {0, 20, 0}), 2.0f + 1e-4f) << "inside the spawn sphere";
    EXPECT_EQ(pearls[0]->GetTransform()->LocalScale(), Engine::Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(pearls[0]->GetComponent<Engine::Rigidbody>()->Mass(), 3.0f);
}

// With timeOne far below a step, the spacing timer is due at every step and only countPerWave
// holds the bucket back. The total should therefore climb to 3, 6 and 9 over the three waves.
TEST_F(PearlTest, AnIntervalBucketNeverPassesCountPerWaveInAWave)
{
    PearlBucket* bucket = Bucket(PearlBucket::PearlState::PearlState_interval);
    bucket->timeOne = 0.001f;
    bucket->timeWave = 1.0f;
    bucket->countPerWave = 3;
    // The first of these steps ends the start state. A pearl spawned in the second still counts
    // for wave 0, because previous starts at 0.
    Steps(2);
    int previous = 0;
    for (int wave = 0; wave < 3; ++wave)
    {
        // Fifty steps stand for one wave of 1 second. The limit is checked after each step, so a
        // burst above 3 shows up at once and not just in the sum at the end.
        for (int step = 0; step < 50; ++step)
        {
            Steps(1);
            EXPECT_LE(bucket->spawned - previous, 3) << "wave " << wave;
        }
        EXPECT_EQ(bucket->spawned - previous, 3) << "wave " << wave;
        previous = bucket->spawned;
    }
}

// Calls OtherEnter directly in place of real contacts, so each contact happens exactly once and
// the shadow calls can be counted: one after the gear, two after the floor.
TEST_F(PearlTest, APearlOnTheFloorIsRemovedAndGearOnlyTakesItsShadow)
{
    CallLog sent;
    PearlBucket* bucket = Bucket(PearlBucket::PearlState::PearlState_linear);
    bucket->timeOne = 0.01f;
    Steps(3);
    auto pearls = Engine::Object::FindObjectsOfType<Pearl>();
    ASSERT_FALSE(pearls.empty());
    Pearl* pearl = pearls[0];
    // A lower bound is enough, since the bucket goes on spawning and each pearl may send its own
    // call.
    EXPECT_GE(sent.Count("RpcGeneratePearlShadowClient"), 1);
    // A mask has one bit per layer, so 1 << 10 matches the floor's layer 10 and 1 << 11 the gear's
    // layer 11. Only this pearl gets the masks.
    pearl->floorLayerMask = 1 << 10;
    pearl->gearLayerMask = 1 << 11;
    Engine::SceneObject* gear = Engine::SceneObject::Create("Gear");
    gear->SetLayer(11);
    Engine::SceneObject* floor = Engine::SceneObject::Create("Floor");
    floor->SetLayer(10);
    pearl->OtherEnter(*gear);
    EXPECT_EQ(sent.Count("RpcDestroyShadowClient"), 1);
    Steps(2);
    EXPECT_NE(Engine::Object::FindObjectsOfType<Pearl>().size(), 0u);
    // Taken before the removal and later compared as a bare address. The pearl itself must not be
    // read after the steps that destroy it, and a count would prove little while the bucket keeps
    // adding pearls.
    const Engine::SceneObject* removed = pearl->GetSceneObject();
    pearl->OtherEnter(*floor);
    EXPECT_EQ(sent.Count("RpcDestroyShadowClient"), 2);
    Steps(2);
    for (Pearl* left : Engine::Object::FindObjectsOfType<Pearl>())
        EXPECT_NE(left->GetSceneObject(), removed);
}

// Walks one cup through binding, catching, a first spill, a pause and a second spill. Three pearls
// and a limit of 2 make the two spills differ: the first is cut off by pearlNumber, the second by
// what is left in the cup.
TEST_F(PearlTest, AHostsCupSpillsAtMostPearlNumberPerKnockOverAndAgainOnlyAfterControlCameBack)
{
    As(RuntimeType::host);
    GearCharacter owner = Member("Owner", 0, 1, Who::Own, {4, 0, 4});
    Cup* cup = MakeCup("Cup");
    Engine::SceneObject* object = cup->GetSceneObject();
    Engine::SceneObject* inner = object->GetTransform()->Find("PY_root/InnerTrigger")->GetSceneObject();
    cup->owner = &Character(owner);
    cup->cupPosOffset = {0, 1, 0};
    cup->pearlNumber = 2;
    cup->addPearlForce = 50.0f;
    // The list is deliberately out of height order, so a spill that followed the order of catching
    // would leave the wrong pearl behind.
    std::vector<Pearl*> pearls{CupPearl("Low", 1.0f), CupPearl("High", 3.0f), CupPearl("Mid", 2.0f)};
    Steps(2);
    ASSERT_NE(cup->pc.Get(), nullptr);
    EXPECT_TRUE(cup->pc->constraintActive);
    // The owner's (4, 0, 4) plus the offset (0, 1, 0) gives (4, 1, 4).
    EXPECT_EQ(object->GetTransform()->Position(), Engine::Vector3(4, 1, 4)) << "bound to its owner";
    for (Pearl* pearl : pearls)
        cup->OtherEnter(*pearl->PY_root.Get());
    // The same pearl is offered again, this time through its top object instead of its physics
    // root; the cup has to recognise both as one pearl.
    cup->OtherEnter(*pearls[0]->GetSceneObject());
    ASSERT_EQ(cup->PearlsCount(), 3u) << "each pearl listed once";
    Steps(2);
    for (Pearl* pearl : pearls)
    {
        EXPECT_TRUE(pearl->hasOwner);
        EXPECT_EQ(pearl->GetTransform()->GetParent(), object->GetTransform());
        EXPECT_TRUE(pearl->PY_root->GetComponent<Engine::Rigidbody>()->IsKinematic()) << "resting in the cup";
    }
    EXPECT_TRUE(inner->ActiveSelf());

    // The limit of 2 takes High at 3 and Mid at 2 and leaves Low, which is pearls[0].
    owner.walker->isPlayerOutOfControl = true;
    Steps(1);
    EXPECT_FALSE(inner->ActiveSelf()) << "the cup catches nothing while its owner is down";
    ASSERT_EQ(cup->PearlsCount(), 1u);
    EXPECT_EQ(cup->pearlListInCup[0].Get(), pearls[0]->GetSceneObject()) << "the highest go first";
    EXPECT_EQ(pearls[1]->GetTransform()->GetParent(), nullptr);
    EXPECT_FALSE(pearls[1]->PY_root->GetComponent<Engine::Rigidbody>()->IsKinematic())
        << "a spilled one falls";
    // The owner stays down for five more steps. The spill belongs to the moment control is lost,
    // not to every step without it.
    Steps(5);
    EXPECT_EQ(cup->PearlsCount(), 1u) << "one spill per knock-over";
    // One step with control restored is enough to open the inner trigger again and to arm the next
    // spill.
    owner.walker->isPlayerOutOfControl = false;
    Steps(1);
    EXPECT_TRUE(inner->ActiveSelf());
    owner.walker->isPlayerOutOfControl = true;
    Steps(1);
    EXPECT_EQ(cup->PearlsCount(), 0u) << "never more than the cup holds";
}

// Follows pearls on a server from the catch to the bank. The refused attempts come first, since a
// successful one empties the cup and would leave nothing to compare.
TEST_F(PearlTest, AServersCupCatchesForItsBotAndAScoringAreaBanksWhatItHoldsForTheAreasGroup)
{
    ASSERT_TRUE(GearFactory::IsServer());
    // The double stands in for the pearl flow: it records what is banked and refuses a group index
    // it has no group for.
    auto* bank = Flow<PearlBankDouble>();
    GearCharacter bot = Member("Bot", 0, 2, Who::Bot, {4, 0, 4});
    GearCharacter other = Member("Other", 0, 3, Who::Bot, {-4, 0, 4});
    CallLog sent;
    Cup* cup = MakeCup("Cup");
    Cup* otherCup = MakeCup("OtherCup");
    Steps(1);
    cup->Bind(Character(bot));
    otherCup->Bind(Character(other));
    EXPECT_EQ(sent.Count("RpcSetOwnerClient"), 2) << "the phones are told whom each cup follows";
    EXPECT_EQ(Cup::Of(Character(bot)), cup);

    // Pearls the server made, as its buckets do.
    std::vector<Pearl*> pearls;
    for (float x : {4.0f, 4.2f})
        pearls.push_back(GearFactory::Instance()
                             ->Generate("PartyPearl", {x, 3, 4}, Engine::Quaternion::Identity())
                             ->GetComponent<Pearl>());
    // Gives the pearls different scores, so the points (3) cannot be mistaken for the number of
    // pearls (2).
    pearls[1]->pearlScore = 2;
    Steps(1);
    // A fast fall of 20 units per second shows that the catch itself makes the body kinematic,
    // without waiting for the pearl to come to rest.
    for (Pearl* pearl : pearls)
        pearl->PY_root->GetComponent<Engine::Rigidbody>()->SetVelocity({0, -20, 0});
    for (Pearl* pearl : pearls)
        cup->OtherEnter(*pearl->PY_root.Get());
    ASSERT_EQ(cup->PearlsCount(), 2u);
    for (Pearl* pearl : pearls)
    {
        EXPECT_EQ(pearl->GetTransform()->GetParent(), cup->GetTransform());
        EXPECT_TRUE(pearl->PY_root->GetComponent<Engine::Rigidbody>()->IsKinematic())
            << "the cup stops a falling pearl, which rests there at once";
    }
    // Offers the second cup a pearl that already has a parent cup; neither the second cup's list
    // nor the parent may change.
    otherCup->OtherEnter(*pearls[0]->PY_root.Get());
    EXPECT_EQ(otherCup->PearlsCount(), 0u) << "a pearl resting in one cup is not taken by another";
    EXPECT_EQ(pearls[0]->GetTransform()->GetParent(), cup->GetTransform());

    Engine::SceneObject* areaObject = Engine::SceneObject::Create("ScoringArea");
    areaObject->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(nextViewId++);
    auto* area = areaObject->AddComponent<ScoringArea>();
    area->groupIndex = 1;
    Steps(1);
    area->OnPlayerEnterServer(Character(bot));
    EXPECT_TRUE(bank->banked.empty()) << "a group the level does not have banks nothing";
    EXPECT_EQ(cup->PearlsCount(), 2u) << "and the cup keeps its pearls";
    // With two groups the valid indices are 0 and 1, so the area's groupIndex of 1 is now
    // accepted.
    bank->groups = 2;
    area->OnPlayerEnterServer(Character(other));
    EXPECT_TRUE(bank->banked.empty()) << "an empty cup banks nothing";
    area->OnPlayerEnterServer(Character(bot));
    ASSERT_EQ(bank->banked.size(), 1u);
    // The record reads: the bot, group 1, two pearls, three points.
    EXPECT_EQ(bank->banked[0], (PearlBankDouble::Banked{&Character(bot), 1, 2, 3}));
    EXPECT_EQ(cup->PearlsCount(), 0u);
    // The cup's list is empty at once, but the objects need further steps before they are gone
    // from the scene.
    Steps(2);
    EXPECT_TRUE(Engine::Object::FindObjectsOfType<Pearl>().empty()) << "banked pearls are removed";
}

// The spill again, but for a character the server itself drives: no peer owns this bot, so the
// server's own cup has to notice the knock-over. A single pearl matches the helper's limit of 1.
TEST_F(PearlTest, AServersCupSpillsWhenItsBotIsKnockedOver)
{
    Flow<PearlBankDouble>();
    GearCharacter bot = Member("Bot", 0, 2, Who::Bot, {4, 0, 4});
    Cup* cup = MakeCup("Cup");
    Steps(1);
    cup->Bind(Character(bot));
    Pearl* pearl = CupPearl("A", 3.0f);
    Steps(1);
    cup->OtherEnter(*pearl->PY_root.Get());
    Steps(1);
    ASSERT_EQ(cup->PearlsCount(), 1u);
    bot.walker->isPlayerOutOfControl = true;
    Steps(1);
    EXPECT_EQ(cup->PearlsCount(), 0u);
    EXPECT_FALSE(pearl->PY_root->GetComponent<Engine::Rigidbody>()->IsKinematic()) << "a spilled one falls";
}

} // namespace
} // namespace Wobbly::Testing
