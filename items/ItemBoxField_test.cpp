// Box fields on the server: how many boxes a round shows, the field switching itself off, the early
// cool-down, the rounds of the stay times with the overshoot carried, and the beams the phones draw
// from the synced phase time.
#include "engine/rendering/LineRenderer.h"
#include "items/ItemBattleBoxTestSupport.h"
#include "items/ItemBoxField.h"
#include "items/_ItemBox.h"

#include <gtest/gtest.h>

#include <set>

namespace Wobbly::Testing
{
namespace
{

using State = ItemBoxFieldBase::State;

class ItemBoxFieldTest : public ItemBattleBoxTest
{
protected:
    // A field over `count` boxes with beams: 1 s before the start, beams 1 s, dissolve 1 s, cool-down 1 s.
    template <class F, class B> F* MakeField(int count, int chosen, std::vector<float> stays = {2.0f})
    {
        // The boxes start before the field, as a level's boxes beneath it do.
        Engine::SceneObject* object = Engine::SceneObject::Create("Field");
        for (int i = 0; i < count; ++i)
        {
            B* box = MakeBox<B>("Box" + std::to_string(i), {static_cast<float>(4 * i), 1.0f, 0.0f},
                                object->GetTransform());
            box->GetSceneObject()->template AddComponent<Engine::LineRenderer>();
        }
        GiveView(*object);
        F* field = object->AddComponent<F>();
        field->itemBoxNumber = chosen;
        field->beforeStartDelay = 1.0f;
        field->appearingTime = 1.0f;
        field->stayTime = std::move(stays);
        field->disappearingTime = 1.0f;
        field->CDTime = 1.0f;
        field->SetHeight = 3.0f;
        return field;
    }
    static int Shown(ItemBoxFieldBase& field)
    {
        int n = 0;
        for (size_t i = 0; i < field.BoxCount(); ++i)
            n += field.IsBoxEnabled(i) ? 1 : 0;
        return n;
    }
    // Frames until the field is in the state (or the limit).
    static bool StepUntil(ItemBoxFieldBase& field, State state, int limit = 1000)
    {
        for (int i = 0; i < limit && field.state != state; ++i)
            Steps(1);
        return field.state == state;
    }
};

TEST_F(ItemBoxFieldTest, ARoundShowsTheChosenNumberOfDistinctBoxesAndTooManyWantedSwitchTheFieldOff)
{
    struct Case
    {
        int chosen;
        int shownEachRound; // -1: the field switches itself off
    };
    for (const Case& c : {Case{2, 2}, Case{5, 5}, Case{6, -1}})
    {
        SCOPED_TRACE(c.chosen);
        auto* field = MakeField<ItemBoxManager, _ItemBox>(5, c.chosen, {2.0f, 2.0f, 2.0f});
        Steps(1);
        ASSERT_EQ(field->BoxCount(), 5u);
        EXPECT_EQ(Shown(*field), 0) << "a field with a before-start delay hides its boxes";
        if (c.shownEachRound < 0)
        {
            Steps(60);
            EXPECT_FALSE(field->GetSceneObject()->ActiveSelf())
                << "switched off when its first round is chosen";
            field->GetSceneObject()->SetActive(false);
            continue;
        }
        std::set<std::set<size_t>> seen;
        for (int round = 0; round < 3; ++round)
        {
            ASSERT_TRUE(StepUntil(*field, State::Stay));
            EXPECT_EQ(Shown(*field), c.shownEachRound) << "round " << round;
            std::set<size_t> shown;
            for (size_t i = 0; i < field->BoxCount(); ++i)
                if (field->IsBoxEnabled(i))
                    shown.insert(i);
            seen.insert(shown);
            ASSERT_TRUE(StepUntil(*field, State::Disappearing));
            ASSERT_TRUE(StepUntil(*field, round < 2 ? State::CoolDown : State::Appearing, 60) || round == 2);
            EXPECT_EQ(Shown(*field), 0) << "the dissolve's end hides every box";
        }
        EXPECT_FALSE(field->GetSceneObject()->ActiveSelf()) << "three stay times, three rounds";
        EXPECT_EQ(field->round, 3);
        field->GetSceneObject()->SetActive(false);
    }
}

TEST_F(ItemBoxFieldTest, PhasesCarryTheirOvershootAndThreeStayTimesGiveThreeRoundsWithoutAFourthCoolDown)
{
    auto* field = MakeField<ItemBoxManager, _ItemBox>(5, 2, {2.0f, 3.0f, 4.0f});
    std::vector<State> states;
    State last = field->state;
    int frames = 0;
    Steps(1);
    while (field->GetSceneObject()->ActiveSelf() && frames < 2000)
    {
        Steps(1);
        ++frames;
        if (field->state != last)
        {
            EXPECT_LT(field->tickTime, kStep + 1e-3f) << "the phase starts with the frame's overshoot only";
            EXPECT_GE(field->tickTime, 0.0f);
            last = field->state;
            states.push_back(last);
        }
    }
    const std::vector<State> expected{State::Appearing, State::Stay, State::Disappearing, State::CoolDown,
                                      State::Appearing, State::Stay, State::Disappearing, State::CoolDown,
                                      State::Appearing, State::Stay, State::Disappearing};
    EXPECT_EQ(states, expected);
    // 1 before + 3 × (1 beams + 1 dissolve) + 2 + 3 + 4 stay + 2 cool-downs = 18 s.
    EXPECT_NEAR(frames * kStep, 18.0f, 0.1f);
    EXPECT_EQ(calls.Count("RpcCreateItemBoxLightClient"), 3);
    EXPECT_EQ(calls.Count("RpcClearItemBoxLightClient"), 3);
    EXPECT_EQ(calls.Count("RpcStartChangeBoxMaterialClient"), 3);
    EXPECT_NEAR(calls.Count("RpcMoveItemBoxLightClient"), 3 * 50, 3) << "every frame of the beams";
    EXPECT_NEAR(calls.Count("RpcSparkItemBoxClient"), 3 * 50, 3) << "every frame of the dissolve";
    EXPECT_EQ(calls.Count("RpcResetBoxMaterialClient"), 1 + 3) << "at play's start and at each hide";
}

TEST_F(ItemBoxFieldTest, TakingEveryShownBoxEndsTheRoundInCoolDownAndKeepsItsStayTime)
{
    auto* field = MakeField<ItemBoxManager, _ItemBox>(5, 2, {2.0f, 2.0f});
    field->isEnterCoolDownStateAfterAllItemDisable = true;
    Flow<ItemBattleFlowDouble>();
    ASSERT_TRUE(StepUntil(*field, State::Stay));
    std::vector<Holder> takers;
    for (size_t i = 0; i < field->BoxCount(); ++i)
    {
        if (!field->IsBoxEnabled(i))
            continue;
        auto* box = static_cast<_ItemBox*>(field->BoxAt(i));
        Holder h = Character("Taker" + std::to_string(i), Who::Remote, box->GetTransform()->Position());
        Steps(1);
        box->TriggerEnter(*h.c.collider);
        box->TriggerStay(*h.c.collider);
        EXPECT_FALSE(box->IsEnabled());
        takers.push_back(h);
    }
    ASSERT_EQ(takers.size(), 2u);
    Steps(1);
    EXPECT_EQ(field->state, State::CoolDown) << "no box left: cool-down at once";
    EXPECT_LT(field->tickTime, kStep + 1e-3f);
    EXPECT_EQ(field->round, 0) << "the round counter does not move";
    EXPECT_EQ(calls.Count("RpcStartChangeBoxMaterialClient"), 0) << "no dissolve";
    Steps(40);
    EXPECT_EQ(Shown(*field), 0) << "a taken box stays hidden until the field shows it: not self-controlled";
    ASSERT_TRUE(StepUntil(*field, State::Stay));
    EXPECT_EQ(Shown(*field), 2);
}

TEST_F(ItemBoxFieldTest, WithoutADelayTheFieldHidesNothingAndStaysFromTheFirstFrame)
{
    auto* field = MakeField<ItemBoxManager, _ItemBox>(5, 2);
    field->beforeStartDelay = 0.0f;
    Steps(3);
    EXPECT_EQ(field->state, State::Stay);
    EXPECT_EQ(Shown(*field), 5);
}

TEST_F(ItemBoxFieldTest, TheBeamGrowsDownInTheFirstQuarterAndItsTopFallsInTheLast)
{
    auto* field = MakeField<ItemBoxManager, _ItemBox>(5, 5);
    Steps(1);
    auto* box = static_cast<_ItemBox*>(field->BoxAt(2));
    box->isChosen = true;
    field->RpcCreateItemBoxLightClient();
    auto* beam = box->GetSceneObject()->GetComponent<Engine::LineRenderer>();
    ASSERT_EQ(beam->PositionCount(), 2);
    EXPECT_FLOAT_EQ(beam->widthMultiplier, 2.5f);
    EXPECT_TRUE(beam->Enabled());
    EXPECT_NEAR(box->GetPY_root()->GetTransform()->LocalPosition().y, 3.0f, 1e-5f) << "waits at SetHeight";
    const float y = box->GetTransform()->Position().y;
    struct Case
    {
        float fraction;
        float top;
        float bottom;
    };
    for (const Case& c : {Case{0.1f, 50.0f, 30.0f}, Case{0.5f, 50.0f, 0.0f}, Case{0.9f, 20.0f, 0.0f}})
    {
        SCOPED_TRACE(c.fraction);
        field->tickTime = c.fraction * field->appearingTime;
        field->RpcMoveItemBoxLightClient();
        EXPECT_NEAR(beam->GetPosition(0).y - y, c.top, 1e-3f);
        EXPECT_NEAR(beam->GetPosition(1).y - y, c.bottom, 1e-3f);
        EXPECT_NEAR(beam->GetPosition(1).x, box->GetTransform()->Position().x, 1e-4f);
    }
    field->RpcClearItemBoxLightClient();
    Steps(1);
    EXPECT_EQ(box->GetSceneObject()->GetComponent<Engine::LineRenderer>(), nullptr)
        << "a chosen box's beam goes";
}

TEST_F(ItemBoxFieldTest, ACountBoxFieldShowsItsBoxesThroughTheirRise)
{
    Flow<FlightChargesDouble>();
    auto* field = MakeField<ItemBoxAddManager, SetItemNum>(3, 3);
    ASSERT_TRUE(StepUntil(*field, State::Stay));
    for (size_t i = 0; i < field->BoxCount(); ++i)
    {
        auto* box = static_cast<SetItemNum*>(field->BoxAt(i));
        EXPECT_TRUE(box->IsRising());
        EXPECT_NE(box->RiseObject(), nullptr);
        EXPECT_FALSE(box->IsEnabled()) << "takeable only after the rise";
    }
    Steps(static_cast<int>(PropBoxBase::kRiseTime / kStep) + 2);
    EXPECT_EQ(Shown(*field), 3);
}

TEST_F(ItemBoxFieldTest, TheDissolveLooksOfBothFields)
{
    auto tp = std::make_shared<Engine::Material>("BoxTP");
    auto normal = std::make_shared<Engine::Material>("Box");
    // An item box field dissolves a fresh copy on every mesh; a count box field the shared look on the
    // first mesh of each box.
    for (const bool counts : {false, true})
    {
        SCOPED_TRACE(counts);
        ItemBoxFieldBase* field =
            counts ? static_cast<ItemBoxFieldBase*>(MakeField<ItemBoxAddManager, SetItemNum>(2, 2))
                   : MakeField<ItemBoxManager, _ItemBox>(2, 2);
        field->boxMaterial = normal;
        field->boxMaterial_TP = tp;
        field->disappearingTime = 2.0f;
        Steps(1);
        auto* second = Engine::SceneObject::Create("Second");
        second->GetTransform()->SetParent(field->BoxAt(0)->GetTransform(), false);
        auto* secondMesh = second->AddComponent<Engine::MeshRenderer>();
        auto* firstMesh = field->BoxAt(0)->PR_root->GetComponent<Engine::MeshRenderer>();
        field->RpcResetBoxMaterialClient();
        EXPECT_EQ(firstMesh->GetSharedMaterial(), normal);
        EXPECT_EQ(secondMesh->GetSharedMaterial() == normal, !counts);
        field->RpcStartChangeBoxMaterialClient();
        std::shared_ptr<Engine::Material> shown = firstMesh->GetSharedMaterial();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown == tp, counts) << "the count field shares the dissolving look itself";
        EXPECT_EQ(secondMesh->GetSharedMaterial() == shown, !counts);
        if (!counts)
        {
            EXPECT_FLOAT_EQ(shown->GetFloat("_Dissolve"), 1.0f);
        }
        field->tickTime = 0.5f;
        field->RpcSparkItemBoxClient();
        EXPECT_FLOAT_EQ(shown->GetFloat("_Dissolve"), 0.75f);
        field->tickTime = 3.0f;
        field->RpcSparkItemBoxClient();
        EXPECT_FLOAT_EQ(shown->GetFloat("_Dissolve"), counts ? -0.5f : 0.0f);
        field->GetSceneObject()->SetActive(false);
    }
}

TEST_F(ItemBoxFieldTest, ABoxDestroyedDuringTheLevelLeavesTheRounds)
{
    auto* field = MakeField<ItemBoxManager, _ItemBox>(5, 4, {2.0f, 2.0f});
    ASSERT_TRUE(StepUntil(*field, State::Stay));
    Engine::Object::Destroy(field->BoxAt(1)->GetSceneObject());
    ASSERT_TRUE(StepUntil(*field, State::CoolDown));
    ASSERT_TRUE(StepUntil(*field, State::Stay));
    EXPECT_EQ(field->BoxCount(), 4u);
    EXPECT_EQ(Shown(*field), 4) << "the four left are all chosen";
    EXPECT_TRUE(field->GetSceneObject()->ActiveSelf());
}

TEST_F(ItemBoxFieldTest, APhoneHidesTheBoxVisualsAFrameAfterItsStartAndKeepsTheBoxObjectsActive)
{
    As(RuntimeType::client);
    auto* field = MakeField<ItemBoxManager, _ItemBox>(3, 1);
    Steps(1);
    ASSERT_EQ(field->BoxCount(), 3u);
    field->BoxAt(2)->GetSceneObject()->SetActive(false);
    Steps(2);
    for (size_t i = 0; i < field->BoxCount(); ++i)
    {
        EXPECT_FALSE(field->BoxAt(i)->PR_root->ActiveSelf()) << i;
        EXPECT_TRUE(field->BoxAt(i)->GetSceneObject()->ActiveSelf()) << i;
    }
    EXPECT_FALSE(field->gameStarted) << "the rounds are the server's";
    As(RuntimeType::server);
}

} // namespace
} // namespace Wobbly::Testing
