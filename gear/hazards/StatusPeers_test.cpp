// Where the ice gear differs by peer (server, client, host), and the packed state of the ice gear.
#include "gear/core/GearFactory.h"
#include "gear/hazards/IceGear.h"
#include "gear/hazards/StatusTestSupport.h"
#include "match/common/IGameFlowController.h"
#include "net/objects/sync/PackRoundTrip.h"
#include "sync/generated/Pack_AcceleratorBox.h"
#include "sync/generated/Pack_ElasticBehaviour.h"
#include "sync/generated/Pack_IceObject.h"
#include "sync/generated/Pack_IceObstacle.h"
#include "sync/generated/Pack_SpeedBump.h"

#include <gtest/gtest.h>

#include <array>

namespace Wobbly::Testing
{
namespace
{

// Reports a match that is not waiting and ignores player notifications, so the tests run the gear
// without a real flow controller.
class ControllerStub : public IGameFlowController
{
public:
    bool IsWaiting() const override { return false; }
    void NotifyCurrentPlayers(int32_t, const PlayerWrapper&) override {}
};

class StatusPeersTest : public StatusGearTest
{
protected:
    // The base fixture goes up first and comes down last. The registered instance is a raw pointer
    // to a member of this fixture, so TearDown must clear it before the fixture dies.
    void SetUp() override
    {
        StatusGearTest::SetUp();
        IGameFlowController::SetInstance(&controller);
    }
    void TearDown() override
    {
        IGameFlowController::SetInstance(nullptr);
        StatusGearTest::TearDown();
    }
    ControllerStub controller;
};

TEST_F(StatusPeersTest, ABlockPushesOnlyWhereItsBodyIsKnown)
{
    struct Case
    {
        RuntimeType role;
        bool pushes;
    };
    for (const Case& c :
         {Case{RuntimeType::server, true}, Case{RuntimeType::host, true}, Case{RuntimeType::client, false}})
    {
        SCOPED_TRACE(static_cast<int>(c.role));
        // The role is set before the scene is loaded and stepped, so the block starts under the
        // role being tested.
        As(c.role);
        ASSERT_NE(loader.LoadScene("status_ice_maker"), nullptr);
        Steps(1);
        auto* block = Gear<IceObject>("IceBlock");
        GearCharacter bot = Walker("Bot", Who::Bot, {0.0f, 0.5f, 3.0f});
        GearPlayerInfo record;
        record.character = bot.object;
        record.awc = bot.walker;
        block->allowAddForce = true;
        // The velocity is given only if rig holds a body, so a pass without one still reaches
        // AddForceToChar and shows what it does then.
        if (Engine::Rigidbody* body = block->rig.Get())
            body->SetVelocity({0.0f, 0.0f, -4.0f});
        block->AddForceToChar(record, 0.1f);
        // Only the presence of a queued acceleration is compared with the table, not its size or
        // direction.
        EXPECT_EQ(Queued(bot, Engine::ForceMode::Acceleration).SqrMagnitude() > 0.0f, c.pushes);
        // Destroyed at once so that the next role's pass does not find this "Bot" still in the
        // world beside its own.
        Engine::Object::DestroyImmediate(bot.object);
    }
}

TEST_F(StatusPeersTest, ThePearlBreakersEffectAppearsOnClientsAtTheBreakAndGoesBackToThePool)
{
    struct Case
    {
        RuntimeType role;
        bool shows;
    };
    for (const Case& c :
         {Case{RuntimeType::client, true}, Case{RuntimeType::host, true}, Case{RuntimeType::server, false}})
    {
        SCOPED_TRACE(static_cast<int>(c.role));
        As(c.role);
        Engine::SceneObject* object = Engine::SceneObject::Create("IceObstacle");
        auto* obstacle = object->AddComponent<IceObstacle>();
        obstacle->IceBrokenEffect = "gear_test/templates/status_ice_broken";
        obstacle->Objpos = {1.0f, 2.0f, 3.0f};
        Steps(1);
        obstacle->RpcDestoryEffectClient(); // nothing held: nothing to give back
        obstacle->RpcGenerateEffectClient();
        ASSERT_EQ(obstacle->effect.Get() != nullptr, c.shows);
        // With no effect shown there is no position or pool to look at; the ASSERT above has
        // already checked that this was expected.
        if (!c.shows)
            continue;
        // The pointer is kept because the obstacle drops its reference in the next call, while the
        // object itself must outlive that call. An inactive but living object is what tells
        // pooling from destruction.
        Engine::SceneObject* effect = obstacle->effect.Get();
        EXPECT_NEAR((effect->GetTransform()->Position() - obstacle->Objpos).Magnitude(), 0.0f, 1e-5f);
        obstacle->RpcDestoryEffectClient();
        EXPECT_EQ(obstacle->effect.Get(), nullptr);
        EXPECT_FALSE(effect->ActiveSelf()) << "back in the factory's pool";
    }
}

using Corvid::Network::Testing::PackRoundTrip;

TEST(StatusStateTables, TheBlocksRestAndTheBreakersPositionTravelWithTheBaseFields)
{
    IceObject block;
    // The two floats differ, 3.5 and 2, so a table that swapped them would fail here and not pass
    // by chance.
    block.timer = 3.5f;
    block.liveTime = 2.0f;
    IceObject blockCopy;
    PackRoundTrip(block, blockCopy);
    EXPECT_FLOAT_EQ(blockCopy.timer, 3.5f);
    EXPECT_FLOAT_EQ(blockCopy.liveTime, 2.0f);
    // Three fields are the block's timer plus the base's enablePRroot and liveTime; a field added
    // to the table must be counted here too.
    EXPECT_EQ(Corvid::Network::Packer<IceObject>::FieldCount, 3);

    IceObstacle obstacle;
    obstacle.Objpos = {4.0f, 5.0f, 6.0f};
    obstacle.enablePRroot = false;
    IceObstacle obstacleCopy;
    PackRoundTrip(obstacle, obstacleCopy);
    EXPECT_NEAR((obstacleCopy.Objpos - obstacle.Objpos).Magnitude(), 0.0f, 1e-4f);
    EXPECT_FALSE(obstacleCopy.enablePRroot);
    // These three classes add nothing of their own, so only the two base fields are counted.
    EXPECT_EQ(Corvid::Network::Packer<SpeedBump>::FieldCount, 2);
    EXPECT_EQ(Corvid::Network::Packer<ElasticBehaviour>::FieldCount, 2);
    EXPECT_EQ(Corvid::Network::Packer<AcceleratorBox>::FieldCount, 2);
}

} // namespace
} // namespace Wobbly::Testing
