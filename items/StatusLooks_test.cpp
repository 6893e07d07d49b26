// Hide and see-through: the hide flag the server keeps and watches, the blink that only other phones
// show, the see-through passes that only the user's own screen switches, and the slot's refusal of both
// items under ink.
#include "engine/rendering/Renderer.h"
#include "items/Hide.h"
#include "items/SeeThrough.h"
#include "items/StatusItemTestSupport.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using StatusLooksTest = StatusItemsTest;

// Each pass uses the item on a fresh character and later clears isHide by hand. The buff must end
// through the server's own watch, not through a call from the test.
TEST_F(StatusLooksTest, TheServerHidesEveryUserAndEndsTheBuffOnceTheFlagIsCleared)
{
    for (Who who : {Who::Remote, Who::Bot})
    {
        SCOPED_TRACE(static_cast<int>(who));
        Holder h = Character("Hider", who, {}, true);
        Steps(1);
        h.slot->SetItem(kHideId);
        // Setting a buff on a bot already makes it use it, so only the phone's character needs the
        // press.
        if (who != Who::Bot)
            PressAndRelease(h, {});
        Steps(1);
        Hide* hide = LastUsed<Hide>(h);
        ASSERT_NE(hide, nullptr);
        // Taken while the item lives, because the raw pointer can't be asked later whether its
        // object is gone; the Ref turns false by itself.
        Engine::Ref<Engine::Component> alive(hide);
        EXPECT_TRUE(Hide::IsHidden(*h.c.walker)) << "what an aimed cannon reads on the server";
        // Ten steps with the flag still set show that the buff doesn't end on its own this early,
        // so the end below is due to the cleared flag.
        Steps(10);
        EXPECT_TRUE(alive);
        h.c.walker->isHide = false; // an ink splash
        Steps(2);
        EXPECT_FALSE(alive) << "the server's watch ended it";
        EXPECT_FALSE(h.slot->UsingItem());
        Engine::Object::Destroy(h.c.object);
        Steps(1);
    }
}

TEST_F(StatusLooksTest, AnInkedCharacterCannotUseHideOrSeeThrough)
{
    for (int32_t id : {kHideId, kSeeThroughId})
    {
        SCOPED_TRACE(id);
        Holder h = Character("Inked", Who::Remote);
        Steps(1);
        // The ink comes before the item and the press, so it is the use that gets refused, not a
        // running buff that gets ended.
        h.c.walker->SetInked(true);
        h.slot->SetItem(id);
        PressAndRelease(h, {});
        Steps(1);
        EXPECT_FALSE(h.slot->UsingItem()) << "dropped without a use";
        // The empty slot reads -1: the refused item is lost, not kept until the ink is gone.
        EXPECT_EQ(h.slot->ItemID(), -1);
        EXPECT_FALSE(Hide::IsHidden(*h.c.walker));
        Engine::Object::Destroy(h.c.object);
        Steps(1);
    }
}

TEST_F(StatusLooksTest, OnlyOtherPhonesBlinkTheHiderAndTheLookComesOffAtTheEnd)
{
    As(RuntimeType::client);
    for (Who who : {Who::Remote, Who::Own})
    {
        SCOPED_TRACE(static_cast<int>(who));
        Holder h = Character("Hider", who);
        // A child mesh with a material of its own gives the item something to swap, and the
        // pointer comparison at the end something to find again.
        Engine::SceneObject* body = Engine::SceneObject::Create("Body");
        body->GetTransform()->SetParent(h.c.object->GetTransform(), false);
        auto* mesh = body->AddComponent<Engine::SkinnedMeshRenderer>();
        auto own = std::make_shared<Engine::Material>();
        own->name = "Skin";
        mesh->SetSharedMaterials({own});
        Engine::SceneObject* object = Engine::SceneObject::Create("HideItem");
        GiveView(*object);
        Hide* hide = object->AddComponent<Hide>();
        hide->hideMaterial = Engine::MaterialLibrary::Get("HideMaterial");
        Steps(1);
        // The test plays the server here: the item learns whose it is first, then it is used.
        hide->RpcSetPlayerNrClient(h.c.view->ViewID());
        hide->RpcUseClient();
        Steps(1); // the use comes a frame later
        EXPECT_TRUE(Hide::IsHidden(*h.c.walker));
        // Both passes expect the swapped material; only the blinking differs between the user's
        // own phone and another one.
        EXPECT_EQ(mesh->GetSharedMaterial(0), hide->hideMaterial);
        const bool blinks = who == Who::Remote;
        struct Check
        {
            // Counted from the previous check, not from the use. The sums are 20, 30, 70, 80, 120
            // and 130 steps, at 0.02 s a step 0.4, 0.6, 1.4, 1.6, 2.4 and 2.6 s, so each switch at
            // 0.5, 1.5 and 2.5 s has a check on both sides.
            int steps;
            bool shown;
        };
        // 0.5 s shown, then 1 s off and 1 s on.
        for (const Check& c : {Check{20, true}, Check{10, !blinks}, Check{40, !blinks}, Check{10, true},
                               Check{40, true}, Check{10, !blinks}})
        {
            Steps(c.steps);
            EXPECT_EQ(mesh->Enabled(), c.shown);
        }
        // On the other phone the last check left the mesh switched off, so the next ones prove
        // that removal turns it on again, even in the middle of a blink.
        Engine::Object::Destroy(object);
        Steps(1);
        EXPECT_TRUE(mesh->Enabled());
        EXPECT_EQ(mesh->GetSharedMaterial(0), own) << "its own material back";
        EXPECT_FALSE(Hide::IsHidden(*h.c.walker));
        Engine::Object::Destroy(h.c.object);
        Steps(1);
    }
}

TEST_F(StatusLooksTest, TwoSeeThroughsInARowLeaveThePassesOnAndABotsChangesNoScreen)
{
    // A host is the server and has a screen too, so one run can tell the user's own item from a
    // bot's.
    As(RuntimeType::host);
    Holder own = Character("Own", Who::Own);
    Holder bot = Character("Bot", Who::Bot, {3, 0, 0}, true);
    Steps(1);
    own.slot->SetItem(kSeeThroughId);
    PressAndRelease(own, {});
    ASSERT_NE(LastUsed<SeeThrough>(own), nullptr);
    Steps(2);
    EXPECT_TRUE(looks.passes["TeamMemberOcclude"]);
    EXPECT_TRUE(looks.passes["EnemyOcclude"]);
    EXPECT_TRUE(looks.overlay);
    // The second use starts well inside the first one's 3 s, so the two overlap.
    Steps(10);
    own.slot->SetItem(kSeeThroughId);
    PressAndRelease(own, {});
    Steps(2);
    EXPECT_TRUE(looks.passes["TeamMemberOcclude"]) << "the first one's removal came before the second's call";
    EXPECT_TRUE(looks.overlay);
    // 160 steps are 3.2 s, just past the second item's 3 s.
    Steps(160);
    EXPECT_FALSE(looks.passes["TeamMemberOcclude"]) << "off when the last one's 3 s are over";
    EXPECT_FALSE(looks.overlay);

    // Cleared so that an empty list later speaks for the bot's item alone.
    looks.calls.clear();
    bot.slot->SetItem(kSeeThroughId);
    Steps(2);
    ASSERT_NE(LastUsed<SeeThrough>(bot), nullptr);
    Engine::Ref<Engine::Component> alive(LastUsed<SeeThrough>(bot));
    Steps(200);
    EXPECT_TRUE(looks.calls.empty()) << "nothing on any screen";
    EXPECT_FALSE(alive) << "it still lives its 3 s on the server";
}

} // namespace
} // namespace Wobbly::Testing
