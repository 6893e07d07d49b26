// The five item boxes on the server: every touching character served in one step, holders keep their
// item, when each kind shows again, the duck rule, and the air box's flight and dissolve.
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "gear/core/MoveBehaviour.h"
#include "items/ItemBox.h"
#include "items/ItemBoxGroup.h"
#include "items/ItemTestSupport.h"
#include "items/_AirItemBox.h"
#include "items/_ItemBox.h"

#include <gtest/gtest.h>

#include <functional>

namespace Wobbly::Testing
{
namespace
{

// One value per box class, so that a single test body can run over all of them.
enum class Kind
{
    Box,
    Assigned,
    SecondBase,
    Air,
    Once,
};

class ItemBoxesTest : public ItemsTest
{
protected:
    void SetUp() override
    {
        // The base fixture must be set up first; the manager made next is what boxes without a
        // group or a fixed id roll from.
        ItemsTest::SetUp();
        Manager({kInvincibleId, kShoeId});
    }

    // Hides which of the two gear base classes a box derives from. `MakeBox` sets exactly one of
    // `first` and `second`, and the helpers below pick their call by testing `first` or `second`
    // for null.
    struct Box
    {
        Engine::SceneObject* object = nullptr;
        CorvidGearBase* first = nullptr;
        _CorvidGearBase* second = nullptr;
        // Tells whether the box can still be taken. For four kinds this means enabled; for
        // `ItemBoxOnce` it means not yet destroyed.
        std::function<bool()> shown;
    };
    Box MakeBox(Kind kind)
    {
        Box b;
        switch (kind)
        {
        case Kind::Box:
        {
            auto* box = MakeGear<ItemBox>("ItemBox");
            b.first = box;
            b.shown = [box] { return box->IsEnabled(); };
            break;
        }
        case Kind::Assigned:
        {
            auto* box = MakeGear<ItemBoxAssigned>("ItemBoxAssigned");
            // The manager is set up with two ids, so a fixed one lets the test tell an assigned
            // item from a rolled one.
            box->assignItemId = kShoeId;
            b.first = box;
            b.shown = [box] { return box->IsEnabled(); };
            break;
        }
        case Kind::SecondBase:
        {
            auto* box = MakeGear<_ItemBox>("_ItemBox");
            b.second = box;
            b.shown = [box] { return box->IsEnabled(); };
            break;
        }
        case Kind::Air:
        {
            auto* box = MakeGear<_AirItemBox>("_AirItemBox");
            b.second = box;
            b.shown = [box] { return box->IsEnabled(); };
            break;
        }
        case Kind::Once:
        {
            auto* box = MakeGear<ItemBoxOnce>("ItemBoxOnce");
            b.second = box;
            // This kind is destroyed when used, so the lambda holds a reference that turns false
            // instead of a raw pointer that would dangle.
            Engine::Ref<Engine::Component> alive(box);
            b.shown = [alive] { return static_cast<bool>(alive); };
            break;
        }
        }
        b.object = b.first != nullptr ? b.first->GetSceneObject() : b.second->GetSceneObject();
        GiveView(*b.object);
        return b;
    }
    // Calls the trigger handler directly with the character's collider, so a touch does not depend
    // on where the bodies stand or on the physics step.
    static void Touch(Box& b, Holder& h)
    {
        if (b.first != nullptr)
            b.first->TriggerEnter(*h.c.collider);
        else
            b.second->TriggerEnter(*h.c.collider);
    }
    static void Leave(Box& b, Holder& h)
    {
        if (b.first != nullptr)
            b.first->TriggerExit(*h.c.collider);
        else
            b.second->TriggerExit(*h.c.collider);
    }
    // One server step: the frame step of first-base boxes, a stay report for second-base ones.
    static void Serve(Box& b, Holder& h)
    {
        // `shown` is asked first because a used `ItemBoxOnce` is destroyed, and `second` would
        // then point at a dead component. A hidden box gets no stay report either.
        if (b.second != nullptr && b.shown())
            b.second->TriggerStay(*h.c.collider);
        Steps(1);
    }
};

TEST_F(ItemBoxesTest, EveryKindServesAllTouchingCharactersAtOnceAndHoldersKeepTheirItem)
{
    for (Kind kind : {Kind::Box, Kind::Assigned, Kind::SecondBase, Kind::Air, Kind::Once})
    {
        SCOPED_TRACE(static_cast<int>(kind));
        Box box = MakeBox(kind);
        // The characters cover a phone's human with a free slot, a bot with a free slot and a
        // human who already holds something, so one serving step shows all three outcomes.
        Holder a = Character("A", Who::Remote, {0, 0, 1});
        Holder bot = Character("Bot", Who::Bot, {0, 0, 2});
        Holder holder = Character("Holder", Who::Remote, {0, 0, 3});
        Steps(1);
        // Set before the touch, so the slot is already full when the box serves it.
        holder.slot->SetItem(1003);
        for (Holder* h : {&a, &bot, &holder})
            Touch(box, *h);
        // The stay report names only `a`, yet the checks below expect all three to be handled: one
        // report must serve everyone recorded as touching.
        Serve(box, a);
        EXPECT_GE(a.slot->ItemID(), 1001);
        EXPECT_GE(bot.slot->ItemID(), 1001) << "a bot's slot takes the item the same way";
        if (kind == Kind::Assigned)
        {
            EXPECT_EQ(a.slot->ItemID(), kShoeId);
        }
        EXPECT_EQ(holder.slot->ItemID(), 1003) << "a holder keeps what it holds";
        EXPECT_FALSE(box.shown()) << "used up all the same";

        // Taken once: nobody new is served while it is hidden or gone.
        Holder late = Character("Late", Who::Remote, {0, 0, 4});
        Steps(1);
        // Guards the handler call: after its use an `ItemBoxOnce` no longer exists to be touched.
        if (box.shown())
            Touch(box, late);
        Serve(box, late);
        EXPECT_EQ(late.slot->ItemID(), -1);
        // The scene is shared by the whole loop, so this round's characters are switched off
        // before the next kind is made.
        for (Holder* h : {&a, &bot, &holder, &late})
            h->c.object->SetActive(false);
        // The order of the tests matters: `object` stays non-null after an `ItemBoxOnce` is
        // destroyed, and only `shown` tells that it must not be used.
        if (box.object != nullptr && box.shown())
            box.object->SetActive(false);
    }
}

// Follows one first-base box through two hidden periods. A step is 0.02 s, so the 3 s interval is
// 150 steps and the extra second is 50; the checks sit a few steps to either side of those limits.
TEST_F(ItemBoxesTest, ABoxShowsAgainAfterItsIntervalAndServesThoseInsideASecondLater)
{
    Box box = MakeBox(Kind::Box);
    Holder first = Character("First", Who::Remote);
    Holder inside = Character("Inside", Who::Remote);
    Holder walker = Character("Walker", Who::Remote);
    Steps(1);
    Touch(box, first);
    Steps(1);
    ASSERT_GE(first.slot->ItemID(), 0);
    ASSERT_FALSE(box.shown());
    Leave(box, first);

    // Enters while the box is hidden, so this character is already inside when it shows again.
    Touch(box, inside);
    Steps(148); // 2.96 s hidden
    EXPECT_FALSE(box.shown());
    Steps(3);
    ASSERT_TRUE(box.shown()) << "shown again after 3 s";
    // 45 steps are 0.9 s, which leaves the waiting second unfinished; the 10 that follow bring it
    // to 1.1 s.
    Steps(45);
    EXPECT_EQ(inside.slot->ItemID(), -1) << "one standing inside waits";
    Steps(10);
    EXPECT_GE(inside.slot->ItemID(), 0) << "served a second after the re-show";
    EXPECT_FALSE(box.shown());
    Leave(box, inside);

    // 152 steps are 3.04 s, just past the second hidden period. `inside` has left, so nobody is
    // waiting when the walker comes.
    Steps(152);
    ASSERT_TRUE(box.shown());
    Touch(box, walker);
    Steps(1);
    EXPECT_GE(walker.slot->ItemID(), 0) << "one who walks in is served at once";
}

TEST_F(ItemBoxesTest, DucksAloneTakeNothingFromASecondBaseBox)
{
    // The duck check is a static hook shared by all second-base gear, so it is saved here and put
    // back on the last line. The test uses only EXPECT in between, because a failing ASSERT would
    // return early and leave the replacement in force for later tests.
    const auto savedDuckTest = _CorvidGearBase::IsDuckNpc;
    _CorvidGearBase::IsDuckNpc = [](const Engine::SceneObject& object) { return object.GetName() == "Duck"; };
    Box box = MakeBox(Kind::SecondBase);
    Holder duck = Character("Duck", Who::Bot);
    Holder human = Character("Human", Who::Remote);
    Steps(1);
    Touch(box, duck);
    // Several steps, to show that a duck staying inside is refused each time and not merely
    // delayed.
    for (int i = 0; i < 5; ++i)
        Serve(box, duck);
    EXPECT_EQ(duck.slot->ItemID(), -1);
    EXPECT_TRUE(box.shown());

    Touch(box, human);
    // The stay report still comes from the duck; the human's recorded touch is what lets the box
    // serve both.
    Serve(box, duck);
    EXPECT_GE(human.slot->ItemID(), 0);
    EXPECT_GE(duck.slot->ItemID(), 0) << "beside a human, the duck is served too";
    EXPECT_FALSE(box.shown());
    Steps(149);
    EXPECT_FALSE(box.shown());
    Steps(3);
    EXPECT_TRUE(box.shown()) << "the scheduled re-show after 3 s";
    _CorvidGearBase::IsDuckNpc = savedDuckTest;
}

TEST_F(ItemBoxesTest, TheBoxGroupRollsForTheBoxesBeneathIt)
{
    ItemBoxGroup* group = MakeGear<ItemBoxGroup>("Group");
    group->itemRules.resize(1);
    // The address is empty and the type given by hand, so no template has to be loaded. With one
    // entry of weight 1 the draw can only give 1014.
    group->itemRules[0].items = {ItemBoxGroup::ItemRatio{"", 1.0f, 1014}};
    Box box = MakeBox(Kind::SecondBase);
    box.object->GetTransform()->SetParent(group->GetTransform(), false);
    Holder h = Character("H", Who::Remote);
    Steps(1);
    Touch(box, h);
    Serve(box, h);
    EXPECT_EQ(h.slot->ItemID(), 1014);

    // An empty rule in force: the box is used up and gives nothing.
    group->itemRules[0].items.clear();
    // A fresh box is needed because the first one has just been used up and is hidden.
    Box other = MakeBox(Kind::SecondBase);
    other.object->GetTransform()->SetParent(group->GetTransform(), false);
    Holder empty = Character("Empty", Who::Remote);
    Steps(1);
    Touch(other, empty);
    Serve(other, empty);
    EXPECT_EQ(empty.slot->ItemID(), -1);
    EXPECT_FALSE(other.shown());
}

TEST_F(ItemBoxesTest, TheAirBoxFliesItsWaypointsAndIsRemovedAfterItsDissolve)
{
    Engine::SceneObject* object = Engine::SceneObject::Create("AirBox");
    // Kept inactive while it is put together, so that the waypoints and times are in place before
    // the box starts at `SetActive(true)`.
    object->SetActive(false);
    object->AddComponent<Engine::BoxCollider>()->SetIsTrigger(true);
    Engine::SceneObject* physics = Engine::SceneObject::Create("PY_root");
    physics->GetTransform()->SetParent(object->GetTransform(), false);
    physics->AddComponent<MoveBehaviour>();
    Engine::SceneObject* presentation = Engine::SceneObject::Create("PR_root");
    presentation->GetTransform()->SetParent(object->GetTransform(), false);
    auto* renderer = presentation->AddComponent<Engine::MeshRenderer>();
    renderer->SetSharedMaterial(std::make_shared<Engine::Material>());
    GiveView(*object);
    auto* box = object->AddComponent<_AirItemBox>();
    for (Engine::Vector3 p : {Engine::Vector3{0, 10, 0}, Engine::Vector3{0, 5, 5}, Engine::Vector3{0, 0, 5}})
        box->wayPointList.push_back({p, Engine::Ease::Linear, 0.0f, 0.5f});
    // The dissolve starts at 2 s, or 100 steps, and lasts 0.5 s, or 25 steps. The test therefore
    // looks at the end of the flight, 15 steps into the dissolve and well after it.
    box->startDissipation = 2.0f;
    box->dissipationTime = 0.5f;
    Engine::Ref<Engine::Component> alive(box);
    object->SetActive(true);
    for (int i = 0; i < 100; ++i)
    {
        // Stepping one at a time lets a box that vanishes too early report the exact step.
        Steps(1);
        if (!alive)
        {
            ADD_FAILURE() << "gone at step " << i;
            break;
        }
    }
    // The child `PY_root` does the flying, so its local position is compared with the last
    // waypoint, (0, 0, 5).
    EXPECT_NEAR(physics->GetTransform()->LocalPosition().z, 5.0f, 0.05f);
    EXPECT_NEAR(physics->GetTransform()->LocalPosition().y, 0.0f, 0.05f);
    ASSERT_TRUE(alive);
    EXPECT_LT(box->DissipationValue(), 1.0f + 1e-4f);
    Steps(15);
    ASSERT_TRUE(alive) << "still dissolving";
    // 15 of 25 steps have passed; an even fall from 1 would stand near 0.4, so 0.7 leaves room for
    // timing.
    EXPECT_LT(box->DissipationValue(), 0.7f);
    EXPECT_FLOAT_EQ(renderer->GetMaterial()->GetFloat("_Dissolve"), box->DissipationValue());
    Steps(30);
    EXPECT_FALSE(alive) << "destroyed when its dissolve ends";
}

} // namespace
} // namespace Wobbly::Testing
