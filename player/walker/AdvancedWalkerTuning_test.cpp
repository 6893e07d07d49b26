/*
 * Checks the walker's tuning on characters built by the shared test fixture, with a fake level
 * standing in for the game's. Most tests feed a config or factors into a walker and read its
 * public fields back. Network calls are checked by counting what the character recorded, not by
 * sending anything. Tests that depend on waiting or landing advance the simulation with Steps.
 */
#include "engine/loop/LogCapture.h"
#include "framework/loading/ResourceLoader.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/TurnTowardControllerVelocity.h"
#include "player/walker/WalkerTestSupport.h"

#include <gtest/gtest.h>

using namespace Wobbly;
using namespace Wobbly::Testing;
using Engine::Vector3;

namespace
{

class WalkerTuningTest : public WalkerTest
{
protected:
    // Sets just a few fields to recognisable values. The rest keep the struct's defaults, and the
    // status test relies on two of them: a start input delay of 0.6 and a Ghost move speed of 5.
    static std::shared_ptr<const PlayerConfigData> Config()
    {
        auto config = std::make_shared<PlayerConfigData>();
        config->moveSpeed = 6.0f;
        config->iceMoveSpeed = 9.0f;
        config->iceAttackDashDistance = 12.0f;
        config->ghostEnableAttack = false;
        config->gravityGravity = 4.0f;
        return config;
    }
};

// Covers the combining rule on bare lists first, then the same rule through apply, revoke and
// Reset on a live walker.
TEST_F(WalkerTuningTest, FactorListsKeepOnlyTheStrongestUpAndDown)
{
    struct Case
    {
        std::vector<float> list;
        float combined;
    };
    // The pairs of 0.5 and 0.7 in both orders show that order does not count. The doubled 1.6
    // shows that equal factors do not stack, and -1 with 2 gives 0 because the negative factor is
    // raised to 0 before multiplying.
    const Case cases[] = {
        {{}, 1.0f},           {{0.5f, 0.7f}, 0.5f},       {{0.7f, 0.5f}, 0.5f},
        {{1.6f, 0.5f}, 0.8f}, {{1.2f, 1.6f, 1.6f}, 1.6f}, {{-1.0f, 2.0f}, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(AdvancedWalkerController::GetCalculateSpeedScale(c.list), c.combined);

    Floor();
    auto c = MakeCharacter({0.0f, kStandHeight, 0.0f});
    c->walker->ApplyMovementScale(0.5f);
    c->walker->ApplyMovementScale(0.7f);
    EXPECT_FLOAT_EQ(c->walker->movementScale, 0.5f);
    c->walker->RevokeMovementScale(0.3f); // never applied: nothing changes
    EXPECT_EQ(c->walker->movementScales, (std::vector<float>{0.5f, 0.7f}));
    // With the stronger slowdown gone, the 0.7 that had no effect until now becomes the result.
    c->walker->RevokeMovementScale(0.5f);
    EXPECT_FLOAT_EQ(c->walker->movementScale, 0.7f);
    c->walker->ApplySpeedUpScale(1.6f);
    c->walker->ApplyJumpMovementScale(0.5f);
    EXPECT_FLOAT_EQ(c->walker->speedUpScale, 1.6f);
    EXPECT_FLOAT_EQ(c->walker->jumpMovementScale, 0.5f);
    c->walker->Reset();
    EXPECT_FLOAT_EQ(c->walker->movementScale, 1.0f);
    EXPECT_FLOAT_EQ(c->walker->speedUpScale, 1.0f);
    EXPECT_EQ(c->character->Count(WalkerCall::DestroySpeedUpEffect), 1);
}

// Moves from status to status without returning to Normal in between, so a value left over from
// the previous status would show up.
TEST_F(WalkerTuningTest, StatusOverridesApplyOverTheBaseValues)
{
    Floor();
    auto c = MakeCharacter({0.0f, kStandHeight, 0.0f});
    c->walker->SetupPlayerConfigData(Config());
    EXPECT_FLOAT_EQ(c->walker->moveSpeed, 6.0f);
    EXPECT_FLOAT_EQ(c->walker->startInputDelay, 0.6f);
    c->walker->UpdatePlayerConfigStatus(PlayerConfigStatus::Ice);
    EXPECT_FLOAT_EQ(c->walker->moveSpeed, 9.0f);
    EXPECT_FLOAT_EQ(c->walker->attackDashDistance, 12.0f);
    c->walker->UpdatePlayerConfigStatus(PlayerConfigStatus::Ghost);
    // The default Ghost speed, neither the 9 of Ice nor the base value of 6.
    EXPECT_FLOAT_EQ(c->walker->moveSpeed, 5.0f);
    EXPECT_FALSE(c->walker->enableAttack);
    c->walker->UpdatePlayerConfigStatus(PlayerConfigStatus::Gravity);
    EXPECT_FLOAT_EQ(c->walker->gravity, 4.0f);
    // Gravity does not override this field, so true proves that the base value was restored after
    // Ghost had switched it off.
    EXPECT_TRUE(c->walker->enableAttack);
    EXPECT_EQ(c->walker->curActiveStatus, PlayerConfigStatus::Gravity);
}

TEST_F(WalkerTuningTest, StatusChangeWaitsForTheGroundAndIsNormalWhenTheLevelEnds)
{
    FakeLevel level;
    IWalkerLevel::SetCurrent(&level);
    Floor();
    auto c = MakeCharacter({0.0f, 6.0f, 0.0f}); // dropped from above the floor
    c->walker->SetupPlayerConfigData(Config());
    Steps(1);
    // The character has to be airborne before the request, or the routine would skip its wait for
    // the ground.
    ASSERT_FALSE(c->walker->IsGrounded());
    c->walker->StartApplyPlayerConfigStatus(PlayerConfigStatus::Ice);
    // Three steps outlast the routine's two end-of-frame waits, so from here on the missing ground
    // contact is what holds the status back.
    Steps(3);
    EXPECT_EQ(c->walker->curActiveStatus, PlayerConfigStatus::Normal);
    int frames = 0;
    // The limit of 200 frames ends the loop if the character never lands; the Ice check further
    // down would then fail.
    while (!c->walker->IsGrounded() && ++frames < 200)
    {
        EXPECT_EQ(c->walker->curActiveStatus, PlayerConfigStatus::Normal);
        Steps(1);
    }
    // Gives the waiting routine a step in which to notice the landing and apply the status.
    Steps(1);
    EXPECT_EQ(c->walker->curActiveStatus, PlayerConfigStatus::Ice);
    EXPECT_FLOAT_EQ(c->walker->moveSpeed, 9.0f);

    for (GameState ending : {GameState::Ending, GameState::Over})
    {
        // Starting each pass from Ice tells a request turned into Normal apart from one that was
        // ignored, and from Slow being applied.
        c->walker->UpdatePlayerConfigStatus(PlayerConfigStatus::Ice);
        level.state = ending;
        c->walker->StartApplyPlayerConfigStatus(PlayerConfigStatus::Slow);
        Steps(2);
        EXPECT_EQ(c->walker->curActiveStatus, PlayerConfigStatus::Normal);
    }
}

// The first half has a level whose asset can step in, the second has no level at all.
TEST_F(WalkerTuningTest, MissingTuningAssetFallsBackToTheLevelsAsset)
{
    Engine::LogCapture log;
    FakeLevel level;
    level.fallback = Config();
    IWalkerLevel::SetCurrent(&level);
    Floor();
    auto c = MakeCharacter({0.0f, kStandHeight, 0.0f});
    c->walker->SetupPlayerConfigData(PlayerConfigData::Load("no_such_type"));
    EXPECT_TRUE(log.Contains(Engine::LogKind::Error, "Load Payer Config Data Failed"));
    // Compares the pointers, so the walker must hold the level's own asset and not an equal copy.
    EXPECT_EQ(c->walker->curActiveConfig, level.fallback);
    EXPECT_FLOAT_EQ(c->walker->moveSpeed, 6.0f);

    // Without any asset a status change only logs.
    IWalkerLevel::SetCurrent(nullptr);
    auto d = MakeCharacter({3.0f, kStandHeight, 0.0f});
    log.Clear();
    d->walker->SetupPlayerConfigData(nullptr);
    // A marker value: it survives only if the status change returns before copying anything.
    d->walker->moveSpeed = 7.0f;
    d->walker->UpdatePlayerConfigStatus(PlayerConfigStatus::Ice);
    EXPECT_TRUE(log.Contains(Engine::LogKind::Error, "Load Payer Config Data Failed"));
    EXPECT_FLOAT_EQ(d->walker->moveSpeed, 7.0f);
    EXPECT_EQ(d->walker->curActiveStatus, PlayerConfigStatus::Normal);
}

// Compares the loaded assets with a default-constructed config, so changing a default checked here
// without its asset, or the reverse, fails the test.
TEST_F(WalkerTuningTest, EveryAuthoredTuningAssetLoadsWithTheDefaults)
{
    FrameWork::ResourceLoader::ResetCatalog();
    const PlayerConfigData defaults;
    // The role table's rigs, the character without skin data, and the bot duck.
    for (const char* rig : {"dinosaur_Bones", "cloud_Bones", "fish_Bones", "duckling_Bones"})
    {
        auto config = PlayerConfigData::Load(PlayerConfigData::CharacterTypeOfRig(rig));
        ASSERT_NE(config, nullptr) << rig;
        EXPECT_FLOAT_EQ(config->moveSpeed, defaults.moveSpeed);
        EXPECT_FLOAT_EQ(config->ghostPauseAttackAfterCD, defaults.ghostPauseAttackAfterCD);
        EXPECT_FLOAT_EQ(config->iceAttackDashDistance, defaults.iceAttackDashDistance);
        EXPECT_TRUE(config->ghostEnableAttack);
    }
    // Loaded by its type name directly, without the mapping from a rig name.
    auto duck = PlayerConfigData::Load("smallDuck_ai");
    ASSERT_NE(duck, nullptr);
    EXPECT_FLOAT_EQ(duck->startInputDelay, 0.6f);
}

TEST_F(WalkerTuningTest, TurnSpeedFollowsTheAssetOnlyWhenItChanges)
{
    Floor();
    auto c = MakeCharacter({0.0f, kStandHeight, 0.0f});
    Engine::SceneObject* model = Engine::SceneObject::Create("Model");
    // The turning component is looked up on the walker's first child, so the model must be
    // parented before the config is set.
    model->GetTransform()->SetParent(c->object->GetTransform(), false);
    auto* turner = model->AddComponent<TurnTowardControllerVelocity>();
    auto config = std::make_shared<PlayerConfigData>();
    c->walker->SetupPlayerConfigData(config);
    EXPECT_FLOAT_EQ(turner->turnSpeed, 1200.0f);
    EXPECT_FLOAT_EQ(c->walker->turnSpeedAmount, 12.0f);
    turner->turnSpeed = 333.0f; // an item changed it; the same asset value leaves it alone
    c->walker->UpdatePlayerConfigStatus(PlayerConfigStatus::Normal);
    EXPECT_FLOAT_EQ(turner->turnSpeed, 333.0f);
    auto faster = std::make_shared<PlayerConfigData>();
    faster->turnSpeedAmount = 5.0f;
    c->walker->SetupPlayerConfigData(faster);
    // The amount went from 12 to 5, so it is pushed again as 5 times 100 and replaces the 333.
    EXPECT_FLOAT_EQ(turner->turnSpeed, 500.0f);
}

// Runs the same calls for different combinations of process role, character kind and locality, and
// counts commands to the server separately from relays to the clients.
TEST_F(WalkerTuningTest, AnimatorSpeedAndForcedRunReplicateByRole)
{
    struct Case
    {
        Wobbly::RuntimeType role;
        CharacterKind kind;
        bool local;
        int commands;
        int relays;
    };
    // A host counts as a server process, so its local human relays and sends no command. The two
    // rows with zeros are remote copies on a client, which must stay silent.
    const Case cases[] = {
        {Wobbly::RuntimeType::client, CharacterKind::Human, true, 1, 0},
        {Wobbly::RuntimeType::host, CharacterKind::Human, true, 0, 1},
        {Wobbly::RuntimeType::client, CharacterKind::Human, false, 0, 0},
        {Wobbly::RuntimeType::server, CharacterKind::Bot, false, 0, 1},
        {Wobbly::RuntimeType::client, CharacterKind::Bot, false, 0, 0},
    };
    Floor();
    float x = 0.0f;
    for (const Case& k : cases)
    {
        // The role is a static shared by the whole process and is read on each call, so it has to
        // be set before the walker is used.
        Corvid::Network::NetworkBehaviorAdapter::RuntimeType = k.role;
        auto c = MakeCharacter({x += 2.0f, kStandHeight, 0.0f}, k.kind, k.local);
        c->walker->SetAnimatorSpeed(0.5f);
        c->walker->SetAnimatorSpeed(0.505f); // within 0.01: not sent again
        EXPECT_EQ(c->character->Count(WalkerCall::CmdSetAnimatorSpeed), k.commands);
        EXPECT_EQ(c->character->Count(WalkerCall::RpcSetAnimatorSpeed), k.relays);
        // The small step is stored even though it raised no call.
        EXPECT_FLOAT_EQ(c->walker->animatorSpeedScale, 0.505f);
        c->walker->SetForceRun(true);
        EXPECT_EQ(c->character->Count(WalkerCall::CmdSetForceRun), k.commands);
        EXPECT_EQ(c->character->Count(WalkerCall::RpcSetForceRun), k.relays);
    }
}

} // namespace
