// The item-flight, shared-gait and red-light races: what each adds to the race to the goal.
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "gear/modes/FlightCharges.h"
#include "gear/modes/RedLightParts.h"
#include "modes/race/CorvidGameFlowManager_Fly.h"
#include "modes/race/CorvidGameFlowManager_SameFrequency.h"
#include "modes/race/CorvidGameFlowManager_WoodenMan.h"
#include "modes/race/RaceServices.h"
#include "modes/race/RaceTestSupport.h"
#include "net/objects/pools/INetworkTemplatePool.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/CharacterKeyboardInput.h"
#include "player/walker/Mover.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using Corvid::Network::CorvidNetworkView;

// The flight item as it will use the race's charges: one charge per use while any is left, and the
// flights in a row counted.
struct FlightItemDouble
{
    // Goes through the current charges service, not a flow pointer, so a use works only if the
    // running flow has installed itself there. A refused use returns before either count is
    // touched.
    static bool Use(PlayerBase& owner)
    {
        IFlightCharges* charges = IFlightCharges::Current();
        if (charges == nullptr || charges->GetItemNum(owner) <= 0)
            return false;
        charges->SetContinuousDuty(owner, charges->ContinuousDuty(owner) + 1);
        charges->UpdateItemNum(owner.ViewId(), -1);
        return true;
    }
};

class FlyRaceTest : public RaceFixture
{
protected:
    // A human with an item slot and a view joins, the bots fill the rest, play starts.
    void Start(const std::string& fields)
    {
        // One winner out of three places: the human joined below takes one, and bots take the
        // other two.
        WriteRace(3, 1, fields, CorvidGameFlowManager_Fly::TypeName);
        Battle(RuntimeType::server);
        ASSERT_TRUE(FramesUntil([this] { return Race() != nullptr; }, kFrame));
        human = TestHuman::Join(7);
        // Set by hand before StartRace, which gives views only to characters without one, so the
        // human keeps 700 and the tests can name it.
        human->GetSceneObject()->AddComponent<CorvidNetworkView>()->SetViewID(700);
        slot = human->GetSceneObject()->AddComponent<PlayerItemBehaviour>();
        StartRace();
    }
    // Null when the running flow is of another class or there is none yet.
    CorvidGameFlowManager_Fly* Fly() const { return dynamic_cast<CorvidGameFlowManager_Fly*>(Race()); }
    PlayerBase* ABot() const
    {
        // Depends on racers, which StartRace fills, so before that it finds nobody.
        for (PlayerBase* character : racers)
            if (character != human)
                return character;
        return nullptr;
    }
    // The changes told to the clients for the human's view.
    static std::vector<int32_t> Told(const CallRecorder& calls)
    {
        // Argument 0 of the recorded call is the view and argument 1 the change; calls for other
        // views are left out, and the order of sending is kept.
        std::vector<int32_t> changes;
        for (const CallRecorder::Call* call : calls.Of("RpcUpdateItemNum"))
            if (CallRecorder::Argument<int32_t>(*call, 0) == 700)
                changes.push_back(CallRecorder::Argument<int32_t>(*call, 1));
        return changes;
    }

    TestHuman* human = nullptr;
    PlayerItemBehaviour* slot = nullptr;
};

TEST_F(FlyRaceTest, HalfASecondIntoPlayHumansGetTheFlightItemAndTheirChargesAndBotsNothing)
{
    // Recording begins before the battle is made, so no call sent on the way to play is missed.
    CallRecorder calls;
    Start(R"("gameDuration": 60, "ItemNum": 3, "ItemMaxNum": 5)");
    EXPECT_EQ(IFlightCharges::Current(), static_cast<IFlightCharges*>(Fly()));
    // A frame is 0.25 s, so the first ends at a quarter of a second with the slot still empty and
    // the second reaches the half second.
    Frames(1, kFrame);
    EXPECT_FALSE(slot->HasItem()) << "not yet";
    Frames(1, kFrame);
    EXPECT_EQ(slot->ItemType(), static_cast<GearItemType>(CorvidGameFlowManager_Fly::kFlightItem));
    EXPECT_FALSE(slot->NeedGetItemEffect) << "the items handed back after each use show no pick-up";
    EXPECT_EQ(Fly()->GetItemNum(*human), 3);
    EXPECT_EQ(Told(calls), (std::vector<int32_t>{3}));
    PlayerBase* bot = ABot();
    EXPECT_EQ(Fly()->GetItemNum(*bot), 0);
    // The bot has a valid view, so it is being a bot that stops the +2: its count stays 0 and the
    // number of calls stays at the human's one.
    Fly()->UpdateItemNum(bot->ViewId(), 2);
    EXPECT_EQ(Fly()->GetItemNum(*bot), 0) << "bots have no charges";
    EXPECT_EQ(calls.Count("RpcUpdateItemNum"), 1);

    // The flight item spends while charges last.
    EXPECT_TRUE(FlightItemDouble::Use(*human));
    EXPECT_TRUE(FlightItemDouble::Use(*human));
    EXPECT_TRUE(FlightItemDouble::Use(*human));
    EXPECT_FALSE(FlightItemDouble::Use(*human)) << "none left";
    EXPECT_EQ(Fly()->GetItemNum(*human), 0);
    // Three and not four, because the refused use never reached the line that raises it.
    EXPECT_EQ(Fly()->ContinuousDuty(*human), 3);
    // A refill past the maximum: the count stops there and the clients hear the change made.
    Fly()->UpdateItemNum(700, 7);
    Fly()->UpdateItemNum(700, 1);
    EXPECT_EQ(Fly()->GetItemNum(*human), 5);
    // In order: 3 at the start, -1 for each of the three uses, 5 for the refill of 7 cut at
    // ItemMaxNum, and 0 for the +1 that found the count full. A change of nothing is still sent.
    EXPECT_EQ(Told(calls), (std::vector<int32_t>{3, -1, -1, -1, 5, 0}));
}

TEST_F(FlyRaceTest, StartingWithAtLeastTheMostChargesGivesTheMost)
{
    CallRecorder calls;
    Start(R"("gameDuration": 60, "ItemNum": 12, "ItemMaxNum": 10)");
    // Three frames make 0.75 s, past the half second at which the charges are given.
    Frames(3, kFrame);
    EXPECT_EQ(Fly()->GetItemNum(*human), 10);
    // The clients are told the 10 really given, not the 12 the level asks for.
    EXPECT_EQ(Told(calls), (std::vector<int32_t>{10}));
}

// Keeps only the item button's counts; the other calls are empty bodies that the abstract
// interface requires.
class RecordingPresentation : public IRacePresentation
{
public:
    void SpawnSweating(PlayerBase&, const std::string&, Engine::Vector3, Engine::Quaternion) override {}
    void RemoveSweating(PlayerBase&) override {}
    void PlayVictory() override {}
    void SetPropNum(int32_t current, int32_t maximum) override { propNums.emplace_back(current, maximum); }
    std::vector<std::pair<int32_t, int32_t>> propNums;
};

TEST_F(FlyRaceTest, OnAHostTheItemButtonShowsTheCountAndTheOwnWidgetHearsEachChange)
{
    RecordingPresentation presentation;
    // The presentation lives on this test's stack and is held by bare pointer, so it has to be
    // cleared again before the test returns.
    IRacePresentation::SetCurrent(&presentation);
    // This hook is shared by the whole process; the old one is kept here and put back at the end
    // so that later tests see it unchanged.
    const auto humanTest = Corvid::Network::NetworkBehaviorAdapter::HasPlayerComponent;
    Corvid::Network::NetworkBehaviorAdapter::HasPlayerComponent = [](const Engine::SceneObject& object)
    { return object.GetComponent<Player>() != nullptr; };
    // ItemMaxNum is left out on purpose of the check below: the 10 in the expected pairs is the
    // flow's default.
    WriteRace(3, 1, R"("gameDuration": 60, "ItemNum": 2)", CorvidGameFlowManager_Fly::TypeName);
    Battle(RuntimeType::host);
    ASSERT_TRUE(FramesUntil([this] { return Race() != nullptr; }, kFrame));
    human = TestHuman::Join(7);
    auto* view = human->GetSceneObject()->AddComponent<CorvidNetworkView>();
    view->SetViewID(700);
    // Marked as the host's own before play starts, so the mark is in place when the charges arrive
    // half a second in.
    view->SetIsMine(true);
    // Subscribed before play so that the first change is heard too. The handler holds this list by
    // reference, which is why it is removed before the test ends.
    std::vector<int32_t> heard;
    const auto subscription =
        Fly()->onClientSetPlayerItem.Add([&](PlayerBase&, int32_t change) { heard.push_back(change); });
    // The battle already exists, so StartRace keeps its host role and does not make a dedicated
    // server.
    StartRace();
    Frames(3, kFrame);
    Fly()->UpdateItemNum(700, -1);
    // The button first shows 2 of 10 when the charges are given, then 1 of 10 after one is spent.
    EXPECT_EQ(presentation.propNums, (std::vector<std::pair<int32_t, int32_t>>{{2, 10}, {1, 10}}));
    EXPECT_EQ(heard, (std::vector<int32_t>{2, -1})) << "a host runs the clients' handler itself";
    // Created only now, so errors logged earlier cannot enter the exact comparison below.
    LogRecorder errors(Engine::LogKind::Error);
    // No character has view 999: the handler must log its one error and go no further.
    Fly()->RpcUpdateItemNum(999, 1);
    EXPECT_EQ(errors.Lines(), (std::vector<std::string>{"Player Base is Null"}));
    Fly()->onClientSetPlayerItem.Remove(subscription);
    Corvid::Network::NetworkBehaviorAdapter::HasPlayerComponent = humanTest;
    IRacePresentation::SetCurrent(nullptr);
}

// ---------------- shared gait ----------------

class SameFrequencyTest : public RaceFixture
{
};

TEST_F(SameFrequencyTest, EveryRacerTakesTheSharedWalkingConfigurationAtTheStartOfPlay)
{
    // The walking configurations come from the real content folder, so CORVID_SOURCE_DIR must be
    // set in the environment for this path to be built.
    std::unique_ptr<Engine::AssetStore> content =
        std::make_unique<Engine::AssetStore>(std::string(std::getenv("CORVID_SOURCE_DIR")) + "/content");
    // The loader gets a bare pointer to a store this test owns, so it is set back to null before
    // the store is destroyed.
    FrameWork::ResourceLoader::SetAssetStore(content.get());
    WriteRace(2, 1, R"("gameDuration": 60)", CorvidGameFlowManager_SameFrequency::TypeName);
    Battle(RuntimeType::server);
    ASSERT_TRUE(FramesUntil([this] { return Race() != nullptr; }, kFrame));
    // A human with a walker.
    Engine::SceneObject* object = Engine::SceneObject::Create("Walker");
    // The object stays inactive while it is put together and is switched on only when all its
    // components and its number are in place.
    object->SetActive(false);
    object->SetTag("Player");
    object->AddComponent<Engine::Rigidbody>()->SetUseGravity(false);
    object->AddComponent<Engine::CapsuleCollider>();
    object->AddComponent<Mover>();
    object->AddComponent<CharacterKeyboardInput>();
    auto* walker = object->AddComponent<AdvancedWalkerController>();
    auto* human = object->AddComponent<TestHuman>();
    human->nr = 7;
    object->SetActive(true);
    // This human is not made through TestHuman::Join, so its profile and its entry in the roster
    // are supplied by hand, the profile first.
    human->PlayerWrap()->UpdateUserPlayerInfo(
        std::make_shared<PlayerBasicInfo>(PlayerInfoGen::GenPlayerInfo(false)), nullptr);
    roster->OnScenePlayerStart(*human);
    // The checks compare pointers, not contents, so they rely on each load of one name giving the
    // same shared object.
    const std::shared_ptr<const PlayerConfigData> gait = PlayerConfigData::Load("dinosaur");
    ASSERT_NE(gait, nullptr);
    // Starts the walker on another configuration, so that the final check cannot pass merely
    // because the walker had the shared one all along.
    walker->SetupPlayerConfigData(PlayerConfigData::Load("cloud"));
    ASSERT_NE(walker->curActiveConfig, gait);
    StartRace();
    EXPECT_EQ(walker->curActiveConfig, gait);
    FrameWork::ResourceLoader::SetAssetStore(nullptr);
}

// ---------------- red light ----------------

// The companion as the red-light gear will make it: bound to one racer's view.
class CompanionDouble : public Engine::Component, public IUFOCompanion
{
public:
    void Init(int32_t viewId) override { boundTo.push_back(viewId); }
    // Shared by all companions, so it lists the bindings in the order they were made, whichever
    // companion took them.
    static inline std::vector<int32_t> boundTo;
};

// The doll as the red-light gear will make it: it names the character that moved furthest while frozen.
class DollDouble : public Engine::Component, public IWoodenManDoll
{
public:
    PlayerBase* MaxDistancePlayer() const override { return furthest.Get(); }
    Engine::Ref<PlayerBase> furthest;
};

class WoodenManTest : public RaceFixture
{
protected:
    void SetUp() override
    {
        RaceFixture::SetUp();
        // The list is static and outlives a test, so bindings from the test before are dropped
        // here.
        CompanionDouble::boundTo.clear();
        // These names must match the type strings in the written templates, or the template's
        // component could not be made.
        Engine::ComponentRegistry::Register<CompanionDouble>("CompanionDouble");
        Engine::ComponentRegistry::Register<DollDouble>("DollDouble");
    }
    // The companion's template in the battle's content folder, where the battle's pool finds it by name
    // (one name per template: the process's asset store keeps what it loaded).
    void WriteCompanion(const std::string& name, const std::string& component)
    {
        // The additional braces make components an array even with its single entry, which the
        // push_back below needs.
        nlohmann::json root = {
            {"id", 1}, {"name", name}, {"components", {{{"type", "CorvidNetworkView"}, {"id", 2}}}}};
        // An empty component name leaves the template with its network view only, for the case
        // where nothing can be bound.
        if (!component.empty())
            root["components"].push_back({{"type", component}, {"id", 3}});
        std::ofstream(folder.Path() / (name + ".json")) << nlohmann::json{{"root", root}}.dump();
    }
    // Searches by network view, so a companion made without one would not be counted.
    static std::vector<Engine::SceneObject*> Companions(const std::string& name)
    {
        std::vector<Engine::SceneObject*> made;
        for (CorvidNetworkView* view : Engine::Object::FindObjectsOfType<CorvidNetworkView>())
            if (view->GetSceneObject()->GetName().rfind(name, 0) == 0)
                made.push_back(view->GetSceneObject());
        return made;
    }
};

TEST_F(WoodenManTest, EveryRacerGetsItsOwnCompanionAtTheIntroInRosterOrder)
{
    WriteCompanion("UFO", "CompanionDouble");
    WriteRace(3, 1, R"("gameDuration": 60, "UFOTemplate": "UFO")", CorvidGameFlowManager_WoodenMan::TypeName);
    StartRace();
    std::vector<int32_t> expected;
    for (const PlayerBase* character : racers)
        expected.push_back(character->ViewId());
    // Comparing whole lists checks three things at once: each racer has a companion, none has two,
    // and the order is the roster's.
    EXPECT_EQ(CompanionDouble::boundTo, expected);
    const std::vector<Engine::SceneObject*> made = Companions("UFO");
    ASSERT_EQ(made.size(), 3u);
    for (const Engine::SceneObject* companion : made)
        EXPECT_GT(companion->GetComponent<CorvidNetworkView>()->ViewID(), 0) << "a networked object";
}

TEST_F(WoodenManTest, ACompanionWithoutItsComponentIsMadeButNotBound)
{
    WriteCompanion("PlainUFO", "");
    WriteRace(2, 1, R"("gameDuration": 60, "UFOTemplate": "PlainUFO")",
              CorvidGameFlowManager_WoodenMan::TypeName);
    StartRace();
    // Both companions exist although neither can be bound: a missing component must not stop the
    // making of the next one.
    EXPECT_EQ(Companions("PlainUFO").size(), 2u);
    EXPECT_TRUE(CompanionDouble::boundTo.empty());
}

TEST_F(WoodenManTest, InTheRedLightSceneTheDollsFurthestMoverEarnsItsMedal)
{
    std::unique_ptr<Engine::AssetStore> content =
        std::make_unique<Engine::AssetStore>(std::string(std::getenv("CORVID_SOURCE_DIR")) + "/content");
    FrameWork::ResourceLoader::SetAssetStore(content.get());
    // The medal configurations are process-wide. They are dropped here so that they load afresh
    // from the store just set, and dropped again at the end before that store goes away.
    PlayerMedal::ResetMedalConfigurations();
    PlayerMedal::InitPlayerMedal()->Wait();
    // Runs the plain goal flow on scene 32, since the medal belongs to that flow. Nobody is moved
    // to the goal, so the one-second duration is what ends the race.
    WriteRace(2, 1, R"("gameDuration": 1)", CorvidGameFlowManager_Goal::TypeName, 32);
    StartRace();
    // A relax battle earns no medals; the red-light level is played in the knock-out rounds.
    controller->ModeController().GameMode = GameMode::Elimination;
    auto* doll = Race()->GetSceneObject()->AddComponent<DollDouble>();
    // The second racer is named, so a medal given merely to the first in the roster would fail the
    // test.
    doll->furthest = racers[1];
    ASSERT_TRUE(UntilOver());
    const auto& levels = racers[1]->PlayerWrap()->BasicInfo()->Medals.Medals();
    // One entry holding one id: the doll's medal must be the only one earned, and the other racer
    // must have none.
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].ids, (std::vector<uint32_t>{CorvidGameFlowManager_Goal::kRedLightMedal}));
    EXPECT_TRUE(racers[0]->PlayerWrap()->BasicInfo()->Medals.Medals().empty());
    PlayerMedal::ResetMedalConfigurations();
    FrameWork::ResourceLoader::SetAssetStore(nullptr);
}

} // namespace
} // namespace Wobbly::Testing
