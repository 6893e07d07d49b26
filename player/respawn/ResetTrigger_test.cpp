/*
 * Drops characters into the three kinds of reset volume and checks who is reset, finished,
 * released or removed. The fixture builds a floor at y = 0, a save group and a battle controller;
 * a test adds a volume and characters, then fires the trigger. The first test goes through the
 * physics step, while the others call OnTriggerEnter directly, so that role, tag and level state
 * can change between two calls. Results are read from the reset behaviour, the fall counter and
 * the recording doubles.
 */
#include "player/respawn/ResetTrigger.h"

#include "player/character/PlayerBase.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/respawn/AIResetBehaviour.h"
#include "player/respawn/PlayerResetBehaviour.h"
#include "player/respawn/RespawnTestSupport.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

// Has no behaviour of its own: the interface on the object is the whole signal by which a reset
// volume knows a duck bot.
class FakeDuckInput : public Engine::Component, public IDuckCharacterInput
{
};

// Writes each call into one shared list, so a test can check the order of calls as well as their
// presence.
class FakeWoodenMan : public Engine::Component, public IWoodenMan
{
public:
    std::vector<std::string> calls;
    void StartIgnoreWoodenMan(AdvancedWalkerController&) override { calls.push_back("ignore"); }
    void ResetIsBlockFlase(AdvancedWalkerController&) override { calls.push_back("unblock"); }
    void DoPlayerResetInLevel32(int32_t viewId) override
    {
        // The view id goes into the text, which lets the test tell which character was announced.
        calls.push_back("reset " + std::to_string(viewId));
    }
};

class ResetTriggerTest : public RespawnTest
{
protected:
    void SetUp() override
    {
        RespawnTest::SetUp();
        // RespawnTest::SetUp installs no controller, and without one the volumes take it that no
        // battle is running and do nothing.
        IGameFlowController::SetInstance(&controller);
        Floor(0.0f);
        // The group stands at x = 20, well away from the volumes around x = 0, so its own trigger
        // box does not meet the falling characters.
        group = Group({20.0f, kStandHeight, 0.0f}, 1, {{0, 0, 0}});
    }

    // The box is centred on the position: at {0, -3, 0} it spans y from -3.5 to -2.5, below the
    // floor, and x and z from -2 to 2.
    template <class Volume> Volume* MakeVolume(Engine::Vector3 position)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("ResetVolume");
        object->GetTransform()->SetPosition(position);
        auto* box = object->AddComponent<Engine::BoxCollider>();
        box->SetSize({4.0f, 1.0f, 4.0f});
        box->SetIsTrigger(true);
        return object->AddComponent<Volume>();
    }

    // A human (or bot) character with its reset behaviour, item slot and character base.
    struct Fallen
    {
        std::unique_ptr<Character> c;
        ResetBehaviourBase* reset = nullptr;
        PlayerBase* character = nullptr;
        // Belongs to the character's object; tests hand it to OnTriggerEnter in place of a physics
        // contact.
        Engine::Collider* collider = nullptr;
    };
    // A bot is made as controlled by this process and a human as controlled by another one. Each
    // branch needs its own typed local, because NetworkCharacter deduces the behaviour to add from
    // the pointer it is given.
    Fallen MakeFallen(Engine::Vector3 position, bool bot = false)
    {
        Fallen f;
        if (bot)
        {
            AIResetBehaviour* reset = nullptr;
            f.c = NetworkCharacter(position, &reset, true, CharacterKind::Bot);
            f.reset = reset;
            f.character = f.c->object->AddComponent<PlayerBase>();
        }
        else
        {
            PlayerResetBehaviour* reset = nullptr;
            f.c = NetworkCharacter(position, &reset, false);
            f.reset = reset;
            f.character = f.c->object->AddComponent<PlayerBase>();
        }
        f.c->object->AddComponent<PlayerItemBehaviour>();
        f.collider = f.c->object->GetComponent<Engine::Collider>();
        return f;
    }

    FakeFlowController controller;
    SavePointGroup* group = nullptr;
};

TEST_F(ResetTriggerTest, ACharacterFallingIntoAPlainVolumeIsResetOnTheServer)
{
    MakeVolume<ResetTrigger>({0.0f, -3.0f, 0.0f});
    // z = 30 is outside the volume, so nothing is triggered before the save group is set.
    Fallen f = MakeFallen({0.0f, kStandHeight, 30.0f});
    Steps(1);
    f.reset->SetSaveGroup(group);
    // Off the floor's edge would take a while; put the character straight into the volume.
    f.c->object->GetTransform()->SetPosition({0.0f, -3.0f, 0.0f});
    // The character stays in contact for more than one step, yet the fall below must count once.
    Steps(2);
    EXPECT_TRUE(f.reset->reseting);
    EXPECT_EQ(f.character->FallToResetCount, 1);
}

TEST_F(ResetTriggerTest, OnlyTheServersTaggedCharactersAreResetAndDuckBotsAreIgnored)
{
    auto* volume = MakeVolume<ResetTrigger>({0.0f, -3.0f, 0.0f});
    Fallen f = MakeFallen({0.0f, kStandHeight, 30.0f});
    Fallen duck = MakeFallen({5.0f, kStandHeight, 30.0f}, true);
    duck.c->object->AddComponent<FakeDuckInput>();
    Steps(1);
    f.reset->SetSaveGroup(group);
    duck.reset->SetSaveGroup(group);

    // One condition is taken away at a time: first the server role, then the battle controller,
    // then the tag. The others hold during each call, so a reset would point at the missing check.
    As(RuntimeType::client);
    volume->OnTriggerEnter(*f.collider);
    As(RuntimeType::server);
    IGameFlowController::SetInstance(nullptr);
    volume->OnTriggerEnter(*f.collider);
    IGameFlowController::SetInstance(&controller);
    f.c->object->SetTag("Untagged");
    volume->OnTriggerEnter(*f.collider);
    EXPECT_EQ(f.character->FallToResetCount, 0) << "not on a client, without a battle, nor untagged";
    EXPECT_FALSE(f.reset->reseting);

    // The duck bot still has its "Player" tag, and role and controller are back in place, so its
    // input component is what keeps it out.
    volume->OnTriggerEnter(*duck.collider);
    EXPECT_EQ(duck.character->FallToResetCount, 0) << "a duck bot is neither reset nor counted";
    f.c->object->SetTag("Player");
    // The same call now succeeds, which shows that the refusals above came from the conditions and
    // not from the setup.
    volume->OnTriggerEnter(*f.collider);
    EXPECT_TRUE(f.reset->reseting);
    EXPECT_EQ(f.character->FallToResetCount, 1);
}

TEST_F(ResetTriggerTest, AFinishingVolumeFinishesOnlyDuringPlayAndAlwaysCountsTheFall)
{
    auto* volume = MakeVolume<ResetTrigger>({0.0f, -3.0f, 0.0f});
    volume->Finished_NoReset = true;
    Fallen f = MakeFallen({0.0f, kStandHeight, 30.0f});
    Steps(1);
    f.reset->SetSaveGroup(group);
    // Before play begins the fall is counted, but the character is neither finished nor reset.
    level.state = GameState::Counting;
    volume->OnTriggerEnter(*f.collider);
    EXPECT_EQ(f.character->FallToResetCount, 1);
    EXPECT_TRUE(f.c->object->ActiveSelf());
    EXPECT_FALSE(f.reset->reseting) << "a finishing volume never resets";

    level.state = GameState::Gaming;
    // The flow kind selects the failure record: Bump gives "level8_fail".
    flow.kind = RespawnFlowKind::Bump;
    volume->OnTriggerEnter(*f.collider);
    EXPECT_EQ(f.character->FallToResetCount, 2);
    EXPECT_FALSE(f.c->object->ActiveSelf()) << "the finished character leaves the level";
    EXPECT_EQ(eventLog.records, (std::vector<std::string>{"level8_fail"}));
}

TEST_F(ResetTriggerTest, TheRedLightVolumeReleasesABotAndAnnouncesAHuman)
{
    auto* volume = MakeVolume<ResetTriggerForLevel32>({0.0f, -3.0f, 0.0f});
    auto* doll = Engine::SceneObject::Create("WoodenMan")->AddComponent<FakeWoodenMan>();
    volume->woodenMan = doll;
    Fallen bot = MakeFallen({0.0f, kStandHeight, 30.0f}, true);
    Fallen human = MakeFallen({5.0f, kStandHeight, 30.0f});
    Steps(1);
    // Puts the bot into the doll's freeze, so that there is a speed factor for the volume to take
    // away again.
    bot.c->walker->ApplyAnimationSpeedScale(ResetTriggerForLevel32::kFrozenAnimationScale);

    level.state = GameState::Waiting;
    volume->OnTriggerEnter(*bot.collider);
    EXPECT_TRUE(doll->calls.empty()) << "ignored while the level waits";

    level.state = GameState::Gaming;
    volume->OnTriggerEnter(*bot.collider);
    volume->OnTriggerEnter(*human.collider);
    // View ids are given out from 5001 in creation order, so the bot has 5001 and the human 5002,
    // and the last entry expected below is "reset 5002".
    const int32_t humanView = human.c->object->GetComponent<Corvid::Network::CorvidNetworkView>()->ViewID();
    // The bot gets "ignore" before "unblock" and no announcement; the human gets the announcement
    // alone.
    EXPECT_EQ(doll->calls,
              (std::vector<std::string>{"ignore", "unblock", "reset " + std::to_string(humanView)}));
    EXPECT_TRUE(bot.c->walker->animationSpeedScales.empty()) << "the freeze factor is gone";

    volume->destoryNotReset = true;
    // A Ref turns null once its object is gone, which a raw pointer could not show.
    const Engine::Ref<Engine::SceneObject> removed(human.c->object);
    volume->OnTriggerEnter(*human.collider);
    // Gives the engine a step to carry out the removal before the Ref is read.
    Steps(1);
    EXPECT_FALSE(removed) << "the human's object was removed instead of reset";
}

TEST_F(ResetTriggerTest, ThePearlVolumeLivesOnTheServerOnlyAndWaitsOutTheReadyState)
{
    auto* volume = MakeVolume<ResetTriggerForLevel6>({0.0f, -3.0f, 0.0f});
    Fallen f = MakeFallen({0.0f, kStandHeight, 30.0f});
    Steps(1);
    f.reset->SetSaveGroup(group);
    // The save group is already set, so the Ready state alone holds the reset back; the same call
    // works in Gaming.
    level.state = GameState::Ready;
    volume->OnTriggerEnter(*f.collider);
    EXPECT_FALSE(f.reset->reseting);
    level.state = GameState::Gaming;
    volume->OnTriggerEnter(*f.collider);
    EXPECT_TRUE(f.reset->reseting);

    As(RuntimeType::client);
    // This second volume begins under the client role, while the first one began under the server
    // role and stays. The scene should therefore hold one volume and not two.
    MakeVolume<ResetTriggerForLevel6>({30.0f, -3.0f, 0.0f});
    Steps(1);
    int volumes = 0;
    Engine::SceneObject::VisitAll(
        false,
        [](Engine::Component* c, void* count)
        {
            *static_cast<int*>(count) += dynamic_cast<ResetTriggerForLevel6*>(c) != nullptr ? 1 : 0;
            return true;
        },
        &volumes);
    EXPECT_EQ(volumes, 1) << "a client's copy removes itself";
}

} // namespace
} // namespace Wobbly::Testing
