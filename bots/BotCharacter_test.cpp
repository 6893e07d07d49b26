/*
 * Exercises the bot rules in a small simulated scene, mostly by calling the static functions
 * directly. A test builds a bot and some target characters, steps the simulation so that they are
 * up and running, sets walker flags by hand and then reads hit counters, velocities or pending
 * invokes. The fixture's fake match is installed as the current one, so it answers both the side
 * check and the game clock.
 */
#include "bots/BotCharacter.h"

#include "bots/BotComponents.h"
#include "bots/BotTestSupport.h"
#include "engine/ragdoll/RagdollBehaviour.h"
#include "player/roster/PlayerBasicInfo.h"

#include <gtest/gtest.h>

namespace Wobbly
{
namespace
{

using Engine::Vector3;

class BotCharacterTest : public Testing::BotTest
{
protected:
    void SetUp() override
    {
        BotTest::SetUp();
        ICharacterMatch::SetCurrent(&rules);
        Floor();
    }

    // Plain pointers into the scene; the struct owns none of them.
    struct Target
    {
        Engine::SceneObject* object = nullptr;
        Testing::TargetCharacter* character = nullptr;
        AdvancedWalkerController* walker = nullptr;
    };
    // A uid of 0 leaves the record without a profile, which makes the repeat guard fall back to
    // the object's instance id.
    Target MakeTarget(Vector3 position, uint64_t uid)
    {
        Target t;
        t.object = Engine::SceneObject::Create("Target");
        t.object->SetTag("Player");
        t.object->GetTransform()->SetPosition(position);
        // Without gravity the target stays at the height it was placed at.
        t.object->AddComponent<Engine::Rigidbody>()->SetUseGravity(false);
        t.object->AddComponent<Engine::CapsuleCollider>();
        t.object->AddComponent<Mover>();
        t.character = t.object->AddComponent<Testing::TargetCharacter>();
        t.walker = t.object->AddComponent<AdvancedWalkerController>();
        // Set by hand so that the rules find the walker through the stored pointer.
        t.character->controller = t.walker;
        if (uid != 0)
        {
            auto profile = std::make_shared<PlayerBasicInfo>();
            profile->UID = uid;
            t.character->PlayerWrap()->UpdateUserPlayerInfo(profile, nullptr);
        }
        return t;
    }

    Testing::FakeCharacterMatch rules;
};

TEST_F(BotCharacterTest, ABotOutOfControlOrInvincibleTakesNoHitAndOneInControlIsKnockedDown)
{
    Bot bot = MakeBot({0.0f, kStandHeight, 0.0f});
    Target attacker = MakeTarget({0.0f, kStandHeight, -2.0f}, 0);
    Steps(1);
    auto* body = bot.object->GetComponent<Engine::Rigidbody>();
    // Measures horizontal speed only, so that settling on the floor does not pass for a
    // knock-down.
    const auto speed = [body] { return Vector3(body->Velocity().x, 0.0f, body->Velocity().z).Magnitude(); };
    // The two flags are raised one after the other, so each is shown to block hits by itself.
    bot.walker->isInvincible = true;
    BotCharacter::BeCommonAttacked(*bot.character, *attacker.character, *attacker.walker);
    // A push of 5 would far exceed the 0.1 limit below if it got through.
    BotCharacter::BeJumpAttacked(*bot.character, *attacker.character, {0.0f, 0.0f, 5.0f});
    Steps(1);
    EXPECT_LT(speed(), 0.1f);
    bot.walker->isInvincible = false;
    bot.walker->isPlayerOutOfControl = true;
    BotCharacter::BeCommonAttacked(*bot.character, *attacker.character, *attacker.walker);
    Steps(1);
    EXPECT_LT(speed(), 0.1f);
    // In control: pushed along the attacker's forward with the bot's own push power.
    bot.walker->isPlayerOutOfControl = false;
    BotCharacter::BeCommonAttacked(*bot.character, *attacker.character, *attacker.walker);
    Steps(1);
    // The target is never rotated, so its forward is +z and the push shows up in that component.
    EXPECT_GT(body->Velocity().z, 5.0f);
}

TEST_F(BotCharacterTest, OnceTheBotsAreRegisteredTheCharactersOwnHooksFollowTheBotsRules)
{
    // Registration also installs the rules; without it the character's overrides would have
    // nothing of the bots to follow.
    RegisterBotComponents();
    ASSERT_EQ(IBotCharacterRules::Current(), &BotCharacter::Rules());
    Bot bot = MakeBot({0.0f, kStandHeight, 0.0f});
    Target attacker = MakeTarget({0.0f, kStandHeight, -2.0f}, 0);
    Target victim = MakeTarget({0.0f, kStandHeight, 1.0f}, 300);
    Steps(1);
    // The attack window's touch, as the character's trigger area reports it.
    bot.walker->setAttackType(AdvancedWalkerController::AttackType::CatchAttack);
    // Called through the interface on purpose: the test is about the overrides reaching the rules,
    // not about the rules themselves.
    static_cast<IWalkerCharacter&>(*bot.character).OnAttackPlayer(*victim.object);
    EXPECT_EQ(victim.character->catches, 1);
    // A hit through the base character's operation knocks the bot down along the attacker's forward.
    static_cast<PlayerBase&>(*bot.character).BeCommonAttacked(*attacker.character, *attacker.walker);
    Steps(1);
    EXPECT_GT(bot.object->GetComponent<Engine::Rigidbody>()->Velocity().z, 5.0f);
}

TEST_F(BotCharacterTest, ABotOutOfControlDoesNotAttack)
{
    Bot bot = MakeBot({0.0f, kStandHeight, 0.0f});
    Target victim = MakeTarget({0.0f, kStandHeight, 1.0f}, 300);
    Steps(1);
    bot.walker->setAttackType(AdvancedWalkerController::AttackType::CatchAttack);
    bot.walker->isPlayerOutOfControl = true;
    BotCharacter::OnAttackPlayer(*bot.character, victim.object);
    EXPECT_EQ(victim.character->catches, 0);
    // Shows that the function left before the switch, since any catch that gets that far schedules
    // this invoke, even one that hits nothing.
    EXPECT_FALSE(bot.walker->IsInvoking("StopGhostAttack"));
}

TEST_F(BotCharacterTest, ARepeatedCatchInsideThePushWindowIsSkippedButRestartsTheWindow)
{
    Bot bot = MakeBot({0.0f, kStandHeight, 0.0f});
    Target victim = MakeTarget({0.0f, kStandHeight, 1.0f}, 300);
    Steps(1);
    bot.walker->setAttackType(AdvancedWalkerController::AttackType::CatchAttack);
    // Ten steps of 0.02 s. The touches below come 0.1, 0.16 and 0.22 s after one another, so only
    // the last gap is long enough.
    bot.walker->pushAttackDuration = 0.2f;
    BotCharacter::OnAttackPlayer(*bot.character, victim.object);
    EXPECT_EQ(victim.character->catches, 1);
    EXPECT_TRUE(bot.walker->IsInvoking("StopGhostAttack"));
    Steps(5); // 0.1 s
    BotCharacter::OnAttackPlayer(*bot.character, victim.object);
    EXPECT_EQ(victim.character->catches, 1);
    Steps(8); // 0.16 s after the skipped one
    BotCharacter::OnAttackPlayer(*bot.character, victim.object);
    // By now 0.26 s have passed since the catch that counted, so this touch would land if the
    // skipped one had not restarted the window.
    EXPECT_EQ(victim.character->catches, 1);
    Steps(11);
    BotCharacter::OnAttackPlayer(*bot.character, victim.object);
    EXPECT_EQ(victim.character->catches, 2);
    // The four touches share a single entry under the victim's uid.
    EXPECT_EQ(bot.character->alreadyAttackedPlayer.count(300), 1u);
}

TEST_F(BotCharacterTest, ACatchOfATeamMateOnlyEndsThePushAttack)
{
    Bot bot = MakeBot({0.0f, kStandHeight, 0.0f});
    Target mate = MakeTarget({0.0f, kStandHeight, 1.0f}, 300);
    Steps(1);
    rules.sameSide = true;
    bot.walker->setAttackType(AdvancedWalkerController::AttackType::CatchAttack);
    BotCharacter::OnAttackPlayer(*bot.character, mate.object);
    EXPECT_EQ(mate.character->catches, 0);
    // An empty map proves that the side check ran before the repeat guard, which would have stored
    // an entry.
    EXPECT_TRUE(bot.character->alreadyAttackedPlayer.empty());
    EXPECT_TRUE(bot.walker->IsInvoking("StopGhostAttack"));
    // Nothing that is a character: the push attack still ends.
    bot.walker->CancelInvoke("StopGhostAttack");
    // The invoke was cancelled just before, so finding it again proves that this call scheduled
    // it.
    BotCharacter::OnAttackPlayer(*bot.character, nullptr);
    EXPECT_TRUE(bot.walker->IsInvoking("StopGhostAttack"));
}

TEST_F(BotCharacterTest, ASpecialHitCountsForBothSidesAtTheLevelClock)
{
    Bot bot = MakeBot({0.0f, kStandHeight, 0.0f});
    auto own = std::make_shared<PlayerBasicInfo>();
    own->UID = 200;
    bot.character->PlayerWrap()->UpdateUserPlayerInfo(own, nullptr);
    // No uid here, so this victim is tracked by its instance id.
    Target victim = MakeTarget({0.0f, kStandHeight, 1.0f}, 0);
    Target invincible = MakeTarget({2.0f, kStandHeight, 1.0f}, 301);
    Steps(1);
    invincible.walker->isInvincible = true;
    bot.walker->setAttackType(AdvancedWalkerController::AttackType::SpecialAttack);
    BotCharacter::OnAttackPlayer(*bot.character, victim.object);
    // No time passes between the two calls, so the second falls inside the window and the counts
    // below stay at 1.
    BotCharacter::OnAttackPlayer(*bot.character, victim.object);
    // Neither the invincible target nor the bot itself passes the victim filter, and null returns
    // at once, so none of these three calls adds a window entry.
    BotCharacter::OnAttackPlayer(*bot.character, invincible.object);
    BotCharacter::OnAttackPlayer(*bot.character, bot.object);
    BotCharacter::OnAttackPlayer(*bot.character, nullptr);
    EXPECT_EQ(victim.character->commonHits, 1);
    EXPECT_EQ(invincible.character->commonHits, 0);
    EXPECT_EQ(victim.character->PlayerWrap()->CharacterBeAttackCount, 1);
    // The reading of the fake match's clock; the attacker's timer below must show the same value.
    EXPECT_EQ(victim.character->PlayerWrap()->CharacterBeAttackTimer, 12.5f);
    EXPECT_EQ(bot.character->PlayerWrap()->CharacterAttackCount, 1);
    EXPECT_EQ(bot.character->PlayerWrap()->CharacterAttackTimer, 12.5f);
    // Keyed by the object's instance id without a roster record; no push attack to end.
    EXPECT_EQ(bot.character->alreadyAttackedPlayer.size(), 1u);
    EXPECT_FALSE(bot.walker->IsInvoking("StopGhostAttack"));
}

TEST_F(BotCharacterTest, OnAClientTheLocalOnlyPartsGoLastToFirst)
{
    Bot bot = MakeBot({0.0f, kStandHeight, 0.0f});
    Engine::SceneObject* camera = Engine::SceneObject::Create("LocalCameraTarget");
    camera->GetTransform()->SetParent(bot.object->GetTransform(), false);
    Engine::SceneObject* follow = Engine::SceneObject::Create("LocalFollowBody");
    follow->GetTransform()->SetParent(bot.object->GetTransform(), false);
    auto* body = follow->AddComponent<Engine::Rigidbody>();
    body->SetIsKinematic(true);
    auto* box = follow->AddComponent<Engine::BoxCollider>();
    // These references read null once their target is destroyed, which a plain pointer could not
    // tell.
    Engine::Ref<Engine::SceneObject> cameraRef = camera;
    Engine::Ref<Engine::Rigidbody> bodyRef = body;
    // One entry for each kind of treatment: object, rigid body and other component. The last two
    // sit on the same object, which is not listed and therefore has to survive.
    const std::vector<Engine::Ref<Engine::Object>> parts = {camera, body, box};
    BotCharacter::StartClient(*bot.character, parts);
    EXPECT_EQ(cameraRef.Get(), nullptr);
    EXPECT_EQ(bodyRef.Get(), nullptr);
    EXPECT_FALSE(box->Enabled());
    EXPECT_NE(follow->GetComponent<Engine::BoxCollider>(), nullptr);
}

TEST_F(BotCharacterTest, OnAClientTheBotsWalkerRunsAsARemoteCopy)
{
    Bot bot = MakeBot({0.0f, kStandHeight, 0.0f});
    // Gives the server branch a place to keep its listener ids.
    bot.object->AddComponent<BotCharacter>();
    Steps(1);
    BotCharacter::SetRagdollMaster(*bot.character);
    EXPECT_FALSE(bot.walker->isOnRemoteClient);
    // A static setting, so it changes the answer of `isServer()` for the bot that already exists,
    // and the second call takes the client branch.
    Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::client;
    BotCharacter::SetRagdollMaster(*bot.character);
    EXPECT_TRUE(bot.walker->isOnRemoteClient);
}

} // namespace
} // namespace Wobbly
