/*
 * Checks what a new character starts with and how group and team numbers reach it. Characters are
 * made by adding the component to fresh scene objects inside the network facade's test process,
 * then read back through their player record. The first test covers creation: separate records,
 * one registration of the profile type and the scene that keeps the object. The second calls the
 * RPC handlers directly, without a network, and compares them with the server-side setters.
 */
#include "player/character/PlayerBase.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRegistry.h"
#include "net/objects/facade/FacadeTestSupport.h"
#include "net/room/wire/Protocol.h"
#include "player/roster/PlayerWrapper.h"

#include <gtest/gtest.h>

namespace Wobbly
{
namespace
{
using Corvid::Network::NetworkBehaviorAdapter;

class PlayerBaseTest : public Corvid::Network::Testing::FacadeProcessTest
{
protected:
    void TearDown() override
    {
        // RuntimeType is static and shared by all tests in the process, so it is put back before
        // the base class tears down.
        NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
        FacadeProcessTest::TearDown();
    }
};

TEST_F(PlayerBaseTest, CreationMakesTheRecordRegistersTheProfileOnceAndKeepsTheObject)
{
    PlayerBase* first = Engine::SceneObject::Create("A")->AddComponent<PlayerBase>();
    PlayerBase* second = Engine::SceneObject::Create("B")->AddComponent<PlayerBase>();
    ASSERT_TRUE(first->PlayerWrap());
    EXPECT_EQ(first->PlayerWrap()->InnerPlayer(), first);
    EXPECT_NE(first->PlayerWrap(), second->PlayerWrap());
    EXPECT_FALSE(first->PlayerWrap()->BasicInfo());
    EXPECT_NE(Corvid::Network::Protocol::FindByCode(PlayerBasicInfo::CustomTypeCode), nullptr);
    // False means already registered: creating the two characters above has done it.
    EXPECT_FALSE(PlayerBasicInfo::RegisterCustomType());
    EXPECT_EQ(first->GetPlayerNr(), -1);
    EXPECT_EQ(first->GetGroupId(), -1);
    EXPECT_EQ(first->GetSceneObject()->GetScene()->Name(), Engine::SceneRegistry::kKeptSceneName);
}

TEST_F(PlayerBaseTest, GroupAndTeamCallsComeOnlyFromTheServerAndLeaveTheClientsGroup)
{
    int declared = 0;
    for (const Corvid::Network::RpcMethod& method : PlayerBase::CorvidRpcClassTable().Methods())
    {
        if (method.Name() == "RpcSetGroupID" || method.Name() == "RpcSetBattleTeamId")
        {
            ++declared;
            EXPECT_TRUE(Corvid::Network::IsServerOnly(method.Direction())) << method.Name();
        }
    }
    // Without this count the loop would also pass if neither method were declared.
    EXPECT_EQ(declared, 2);
    PlayerBase* character = Engine::SceneObject::Create("A")->AddComponent<PlayerBase>();
    character->PlayerWrap()->UpdateUserPlayerInfo(std::make_shared<PlayerBasicInfo>(), nullptr);
    character->RpcSetGroupID(3);
    character->RpcSetBattleTeamId(4);
    EXPECT_EQ(character->PlayerWrap()->BattleGroupId(), 3);
    EXPECT_EQ(character->PlayerWrap()->BattleTeamId(), 4);
    // The RPCs wrote 3 and 4 to the record only. SetGroupId below changes both the character's own
    // number and the record.
    EXPECT_EQ(character->GetGroupId(), -1);
    character->SetGroupId(5);
    character->SetBattleTeamId(6);
    EXPECT_EQ(character->GetGroupId(), 5);
    EXPECT_EQ(character->PlayerWrap()->BattleGroupId(), 5);
    EXPECT_EQ(character->PlayerWrap()->BattleTeamId(), 6);
}

} // namespace
} // namespace Wobbly
