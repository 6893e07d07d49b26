// Prop boxes and item-count boxes on the server: what each kind gives to whom, the flow's caps, the rise
// and when a taken box is back, a hide during the rise, and the touches that give nothing.
#include "framework/audio/SoundTestSupport.h"
#include "items/ItemBattleBoxTestSupport.h"
#include "items/PropBox.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using Corvid::Network::ObjectArray;
using Corvid::Network::Value;

class PropBoxTest : public ItemBattleBoxTest
{
protected:
    // One stay report while the box is takeable, then a physics step.
    template <class B> static void Serve(B& box, Holder& h)
    {
        // Stays are reported by hand, and only while the box is takeable; the physics step runs in
        // either case.
        if (box.IsEnabled())
            box.TriggerStay(*h.c.collider);
        Steps(1);
    }
    // Shown again at once (the rise included), for repeated takes.
    template <class B> static void Reshow(B& box)
    {
        // Skips the interval but not the rise: 2.6 s at 0.02 s a step is 130 steps, and the 2
        // extra cover the cast's truncation and the routine's resumption. The return still pending
        // from the last take is cancelled by the hide of the next one, which comes before its 3 s
        // are up.
        box.EnableItemBox();
        Steps(static_cast<int>(PropBoxBase::kRiseTime / kStep) + 2);
    }
};

// Both characters are recorded once by TriggerEnter and stay inside through four takes, so each
// should be served four times. Caps belong to the flow, which is why power and capacity stop while
// the speed requests reach 4 and the shields 4 x 2 = 8.
TEST_F(PropBoxTest, EveryKindServesEveryCharacterInsideOnceAndTheFlowKeepsItsCaps)
{
    using Kind = BombChange::ItemBuffType;
    for (Kind kind : {Kind::Power, Kind::Num, Kind::Speed, Kind::Shield})
    {
        SCOPED_TRACE(static_cast<int>(kind));
        auto* flow = Flow<ItemBattleFlowDouble>();
        auto* box = MakeBox<BombChange>("Prop");
        box->itemBuffType = kind;
        Holder a = Character("A", Who::Remote, {0, 0, 1});
        Holder bot = Character("Bot", Who::Bot, {0, 0, 2});
        Steps(1);
        box->TriggerEnter(*a.c.collider);
        box->TriggerEnter(*bot.c.collider);
        for (int take = 0; take < 4; ++take)
        {
            // Only A's collider reports the stay; the bot is served because it is in the box's
            // records.
            Serve(*box, a);
            EXPECT_FALSE(box->IsEnabled()) << "taken: hidden at once";
            Reshow(*box);
            ASSERT_TRUE(box->IsEnabled());
        }
        PlayerBase* pa = a.c.object->GetComponent<PlayerBase>();
        PlayerBase* pb = bot.c.object->GetComponent<PlayerBase>();
        switch (kind)
        {
        case Kind::Power:
            EXPECT_EQ(flow->GetLocalPlayerPower(*pa), IItemBattleFlow::BombMaxPower)
                << "four takes stop at 3";
            EXPECT_EQ(flow->GetLocalPlayerPower(*pb), IItemBattleFlow::BombMaxPower) << "a bot inside too";
            break;
        case Kind::Num:
            EXPECT_EQ(flow->capacity[pa], IItemBattleFlow::MaxItemNum);
            EXPECT_EQ(flow->inHand[pa], IItemBattleFlow::MaxItemNum - 1) << "one more in hand per raise";
            EXPECT_EQ(flow->capacity[pb], IItemBattleFlow::MaxItemNum);
            break;
        case Kind::Speed:
            // The flow gives the speed-up the first time only; the box asks at every take.
            EXPECT_EQ(flow->speedUps[pa], 4);
            EXPECT_EQ(flow->speedUps[pb], 4);
            break;
        case Kind::Shield:
            EXPECT_EQ(flow->shieldsOpened.size(), 8u);
            break;
        }
        // The next kind builds its own flow, box and characters in the same scene, so the used
        // ones are switched off to keep them out of its counts.
        for (Holder* h : {&a, &bot})
            h->c.object->SetActive(false);
        box->GetSceneObject()->SetActive(false);
        flow->GetSceneObject()->SetActive(false);
    }
}

// Counted from the take, the return is due at 3.0 s and the end of the rise at 3.0 + 2.6 = 5.6 s.
// The checks sit shortly before and after both moments, so a changed interval or rise time needs
// new step counts.
TEST_F(PropBoxTest, ATakenBoxRisesAfterItsIntervalAndIsTakeableTwoPointSixSecondsLater)
{
    Flow<ItemBattleFlowDouble>();
    auto* box = MakeBox<BombChange>("Prop", {3, 1, 0});
    Holder a = Character("A", Who::Remote, {3, 1, 0});
    Steps(1);
    box->TriggerEnter(*a.c.collider);
    Serve(*box, a);
    // The character leaves the records, so the returning box is not taken at once and stays
    // observable, with justEnable still set.
    box->TriggerExit(*a.c.collider);
    ASSERT_FALSE(box->IsEnabled());
    EXPECT_EQ(box->RiseObject(), nullptr);

    Steps(148); // 2.98 s after the take
    EXPECT_EQ(box->RiseObject(), nullptr) << "no rise before the interval";
    Steps(3);
    Engine::SceneObject* rise = box->RiseObject();
    ASSERT_NE(rise, nullptr) << "the rise object at the interval";
    // The box stands at y = 1, so its rise object starts at 1 - 7 = -6, straight below it.
    EXPECT_NEAR(rise->GetTransform()->Position().y, 1.0f - PropBoxBase::kRiseDepth, 1e-4f);
    EXPECT_NEAR(rise->GetTransform()->Position().x, 3.0f, 1e-4f);
    EXPECT_NE(rise->GetComponent<Corvid::Network::CorvidNetworkView>(), nullptr) << "a networked object";
    // A reference is kept instead of the raw pointer because the object is destroyed during the
    // steps below; the reference then reads as false.
    Engine::Ref<Engine::SceneObject> riseRef(rise);
    EXPECT_FALSE(box->IsEnabled());

    Steps(125); // 5.5 s
    EXPECT_FALSE(box->IsEnabled()) << "still rising";
    Steps(8); // 5.66 s
    EXPECT_TRUE(box->IsEnabled()) << "takeable interval + 2.6 s after the take";
    EXPECT_TRUE(box->justEnable);
    Steps(1);
    EXPECT_FALSE(riseRef) << "the rise object goes when the rise is over";
    // One call of each kind for the whole cycle: the take hides, the end of the rise shows, and
    // the start of the rise sends neither.
    EXPECT_EQ(calls.Count("RpcEnableItemBoxClient"), 1);
    EXPECT_EQ(calls.Count("RpcDisableItemBoxClient"), 1);
}

TEST_F(PropBoxTest, ABoxHiddenDuringItsRiseStaysHiddenAndItsRiseObjectGoes)
{
    Flow<ItemBattleFlowDouble>();
    auto* box = MakeBox<BombChange>("Prop");
    // Set before the first step, because the server's initialisation reads it to decide whether
    // the box starts hidden.
    box->selfControlled = false;
    Steps(1);
    ASSERT_FALSE(box->IsEnabled()) << "a box that is not self-controlled hides at start";
    box->EnableItemBox();
    ASSERT_TRUE(box->IsRising());
    Engine::Ref<Engine::SceneObject> rise(box->RiseObject());
    ASSERT_TRUE(rise);
    // 50 steps are 1 s, well inside the 2.6 s rise. The 200 after the hide reach far past the
    // moment it would have ended, so a routine left running would show up in the checks.
    Steps(50);
    box->DisableItemBox();
    Steps(200);
    EXPECT_FALSE(box->IsEnabled()) << "the hide stopped the rise";
    EXPECT_FALSE(box->IsRising());
    EXPECT_FALSE(rise);
    EXPECT_EQ(calls.Count("RpcEnableItemBoxClient"), 0);
}

TEST_F(PropBoxTest, TouchesThatGiveNothingLeaveTheBoxShown)
{
    // The hook is static and shared by every gear object, so the former value is saved here and
    // put back at the end. The test uses only EXPECT checks, since a failing ASSERT would return
    // before the restore.
    const auto savedDuckTest = _CorvidGearBase::IsDuckNpc;
    _CorvidGearBase::IsDuckNpc = [](const Engine::SceneObject& object) { return object.GetName() == "Duck"; };
    struct Case
    {
        const char* name;
        bool flow;
        const char* toucher;
        Who who;
    };
    for (const Case& c :
         {Case{"ducks alone", true, "Duck", Who::Bot}, Case{"no item battle", false, "A", Who::Remote}})
    {
        SCOPED_TRACE(c.name);
        ItemBattleFlowDouble* flow = c.flow ? Flow<ItemBattleFlowDouble>() : nullptr;
        auto* box = MakeBox<BombChange>("Prop");
        Holder h = Character(c.toucher, c.who);
        Steps(1);
        box->TriggerEnter(*h.c.collider);
        // Five stays, because a box that gives nothing must remain takeable after each of them and
        // not only after the first.
        for (int i = 0; i < 5; ++i)
            Serve(*box, h);
        EXPECT_TRUE(box->IsEnabled());
        if (flow != nullptr)
        {
            EXPECT_TRUE(flow->power.empty());
            flow->GetSceneObject()->SetActive(false);
            // Clears the current flow so that the following case, which needs none, does not find
            // this one.
            CorvidGameFlowManager::instance = nullptr;
        }
        h.c.object->SetActive(false);
        box->GetSceneObject()->SetActive(false);
    }
    _CorvidGearBase::IsDuckNpc = savedDuckTest;
}

TEST_F(PropBoxTest, ACountBoxGivesHumansTheirUsesAndTellsTheClientsAndABotHidesItForNothing)
{
    auto* fly = Flow<FlightChargesDouble>();
    auto* box = MakeBox<SetItemNum>("Count");
    // Differs from the default of 3, so the expected update of 2 proves that the box's own field
    // is used.
    box->itemNum = 2;
    Holder human = Character("Human", Who::Remote);
    Holder bot = Character("Bot", Who::Bot);
    Steps(1);
    box->TriggerEnter(*human.c.collider);
    box->TriggerEnter(*bot.c.collider);
    Serve(*box, human);
    ASSERT_EQ(fly->updates.size(), 1u) << "the bot gains no count";
    EXPECT_EQ(fly->updates[0], std::make_pair(human.c.view->ViewID(), 2));
    ASSERT_EQ(calls.Count("GetItemEffect"), 1);
    // The remote call carries its arguments as an array, here with the human's view ID as its
    // single element.
    for (const CallLog::Call& call : calls.calls)
    {
        if (call.method == "GetItemEffect")
        {
            EXPECT_EQ(call.arguments, Value(ObjectArray{{Value(human.c.view->ViewID())}}));
        }
    }
    EXPECT_FALSE(box->IsEnabled());

    // Only the human leaves. The bot stays recorded from its first enter, so the next stay finds
    // it alone inside.
    box->TriggerExit(*human.c.collider);
    Reshow(*box);
    ASSERT_TRUE(box->IsEnabled());
    Serve(*box, bot);
    EXPECT_FALSE(box->IsEnabled()) << "a bot alone takes the box";
    EXPECT_EQ(fly->updates.size(), 1u) << "and gains nothing";
}

TEST_F(PropBoxTest, APickUpEffectSoundsOnlyOnThePhoneOfTheCharacterThatTookTheBox)
{
    RecordingSoundOutput sounds;
    auto* box = MakeBox<SetItemNum>("Count");
    Holder own = Character("Own", Who::Own);
    Holder remote = Character("Remote", Who::Remote);
    Steps(1);
    // GetItemEffect returns at once unless it runs as a client, so the role is switched after the
    // characters are set up as on the server, and switched back at the end.
    As(RuntimeType::client);
    box->GetItemEffect(remote.c.view->ViewID());
    // No character here has this view ID; the lookup must end quietly, without a sound.
    box->GetItemEffect(4242);
    EXPECT_EQ(sounds.Count(SoundType::Prop), 0u) << "another's pick-up, or a view this phone does not know";
    box->GetItemEffect(own.c.view->ViewID());
    ASSERT_EQ(sounds.Count(SoundType::Prop), 1u);
    EXPECT_EQ(sounds.played.back().follow, box->GetTransform()) << "following the box";
    As(RuntimeType::server);
}

} // namespace
} // namespace Wobbly::Testing
