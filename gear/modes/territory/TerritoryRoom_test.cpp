// The territory grid between a battle server and phones of the in-process harness: the authored level
// plays a capture and a cut by scripted characters with a flow double, the phones repaint from the
// server's calls, and a hostile phone's repaint and kill calls are refused by the room and change nothing.
#include "engine/physics/Physics.h"
#include "gear/core/GearLevelRoomTestSupport.h"
#include "gear/modes/GearModesComponents.h"
#include "gear/modes/territory/TerritoryTestSupport.h"
#include "modes/LevelSceneComponents.h"
#include "net/room/server/room/RoomRefusal.h"
#include "player/respawn/ItemSlotAndRespawnComponents.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using Corvid::Network::CorvidNetworkView;
using Corvid::Network::CorvidVector2;
using Corvid::Network::ObjectArray;
using Corvid::Network::RpcTarget;
using Corvid::Network::Value;

constexpr int32_t kManagerView = 2501;
constexpr int32_t kColumns = 20;
constexpr int32_t kRows = 16;

class TerritoryRoomTest : public GearLevelRoomFixture<TerritoryFlowDouble>
{
protected:
    void Start(int phoneCount)
    {
        RegisterFloorTestComponents();
        RegisterItemSlotAndRespawnComponents();
        RegisterGearModesComponents();
        RegisterLevelSceneComponents();
        StartLevelRoom(phoneCount, 25);
    }
    void TearDown() override
    {
        FloorManagerLevel25::instance = nullptr;
        GearLevelRoomFixture::TearDown();
    }
    void LoadLevel() { GearLevelRoomFixture::LoadLevel("Level_25_art", 3); }
    // A scripted character of the server in the team (off the floor until a walk puts it on a cell).
    PlayerBase* Character(const std::string& name, int32_t team, bool bot)
    {
        const int32_t nr = next++;
        return ServerCharacter(name, team, nr, 9000u + static_cast<uint64_t>(next), bot,
                               [nr, bot](Engine::SceneObject& object) -> PlayerBase*
                               {
                                   if (bot)
                                   {
                                       auto* ai = object.AddComponent<Player_AI>();
                                       ai->AINr = 100 + nr;
                                       return ai;
                                   }
                                   auto* human = object.AddComponent<NumberedHuman>();
                                   human->nr = nr;
                                   return human;
                               });
    }
    FloorManagerLevel25* Grid(NetworkPeer* peer) { return On<FloorManagerLevel25>(peer, kManagerView); }
    // The character enters each cell's trigger on the server (the relay's call), standing on it.
    void Walk(PlayerBase& character, const std::vector<std::pair<int32_t, int32_t>>& cells)
    {
        NetworkBehaviorAdapter::RuntimeType = serverRole;
        server->Run(
            [&]
            {
                for (const auto& [i, j] : cells)
                {
                    FloorPropertyLevel25* cell = Grid(server)->CellAt(i, j);
                    ASSERT_NE(cell, nullptr) << i << "," << j;
                    character.GetTransform()->SetPosition(cell->GetTransform()->Position());
                    cell->TriggerEnter(*character.GetComponent<Engine::Collider>());
                }
            });
    }
    // Each cell's look on a peer: hidden, or the name of its colour block.
    std::vector<std::string> Looks(NetworkPeer* peer)
    {
        std::vector<std::string> looks;
        FloorManagerLevel25* grid = Grid(peer);
        for (int32_t j = 0; j < kRows; ++j)
            for (int32_t i = 0; i < kColumns; ++i)
            {
                const FloorPropertyLevel25* cell = grid->CellAt(i, j);
                const Engine::MeshRenderer* overlay = cell->MeshRenderer.Get();
                looks.push_back(overlay->Enabled() ? overlay->GetSharedMaterial()->name : "hidden");
            }
        return looks;
    }

    int32_t next = 1;
};

// Red's base is (3, 8) with its six neighbours; this loop leaves (4, 9) and comes home at (4, 8),
// enclosing (5, 9).
const std::vector<std::pair<int32_t, int32_t>> kRedLoop = {{4, 10}, {5, 10}, {6, 10}, {6, 9}, {5, 8}, {4, 8}};

TEST_F(TerritoryRoomTest, TheAuthoredLevelPlaysACaptureAndACutThatThePhonesRepaint)
{
    Start(1);
    LoadLevel();
    FloorManagerLevel25* grid = Grid(server);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->GridReady());
    ASSERT_TRUE(Grid(client)->GridReady());
    EXPECT_EQ(grid->CellCount(), kColumns * kRows);
    EXPECT_EQ(grid->maxFloorCount, kColumns * kRows - 4 * 7) << "seven base cells for each of four teams";
    EXPECT_TRUE(Engine::Physics::GetIgnoreLayerCollision(10, 17));
    EXPECT_FALSE(flow->playerCanJump);
    EXPECT_EQ(Looks(client), Looks(server)) << "the bases on every peer";
    GameStart();

    PlayerBase* red = Character("Red", 0, false);
    PlayerBase* blue = Character("Blue", 1, true);
    Walk(*red, kRedLoop);
    Settle();
    const std::vector<std::pair<int32_t, int32_t>> taken = {{4, 10}, {5, 10}, {6, 10},
                                                            {6, 9},  {5, 8},  {5, 9}};
    for (const auto& [i, j] : taken)
    {
        EXPECT_EQ(grid->CellAt(i, j)->floorType, FloorPropertyLevel25::FloorType::Occupy) << i << "," << j;
        EXPECT_EQ(grid->CellAt(i, j)->TeamBelong, 0);
    }
    EXPECT_EQ(flow->teamScore[0], 6);
    EXPECT_EQ(Looks(client), Looks(server)) << "the phone repainted the capture";
    EXPECT_EQ(Grid(client)->CellAt(5, 9)->MeshRenderer->GetSharedMaterial()->name, "territory_occupy_0");
    EXPECT_EQ(Grid(client)->CellAt(5, 9)->floorType, FloorPropertyLevel25::FloorType::None)
        << "a phone keeps no rule state";

    // Blue crosses red ground (red loses 1) and lays a trail that red then cuts.
    Walk(*blue, {{14, 9}, {13, 9}, {12, 9}, {11, 9}, {10, 9}, {9, 9}, {8, 9}, {7, 9}, {6, 9}});
    EXPECT_EQ(flow->teamScore[0], 5);
    Walk(*red, {{7, 8}, {8, 9}});
    Settle();
    EXPECT_EQ(blue->GetComponent<CountingReset>()->resets, 1);
    EXPECT_EQ(grid->CellAt(6, 9)->TeamBelong, 0) << "red's cell back to red";
    EXPECT_EQ(flow->teamScore[0], 6);
    EXPECT_EQ(grid->CellAt(10, 9)->floorType, FloorPropertyLevel25::FloorType::None);
    EXPECT_EQ(Looks(client), Looks(server)) << "the phone repainted the cut";
    EXPECT_EQ(SentCalls(kManagerView, "ChangeCamera"), 0u) << "a bot's elimination sends no camera call";
    EXPECT_EQ(SentCalls(kManagerView, "ClientShowGhostEffect"), 1u);

    // A human's trail cut: its phone is told to hand the camera over.
    PlayerBase* human = Character("BlueHuman", 1, false);
    Walk(*human, {{14, 12}, {13, 12}, {12, 12}});
    Walk(*red, {{12, 12}});
    Settle();
    EXPECT_EQ(human->GetComponent<CountingReset>()->resets, 1);
    EXPECT_EQ(SentCalls(kManagerView, "ChangeCamera"), 1u);
    EXPECT_EQ(SentCalls(kManagerView, "PlayerBreakOccupy"), 2u);
}

TEST_F(TerritoryRoomTest, AHostilePhonesRepaintAndKillCallsAreRefusedAndChangeNothing)
{
    Start(2);
    NetworkPeer* other = phones[0];
    NetworkPeer* hostile = phones[1];
    LoadLevel();
    GameStart();
    Settle();
    PlayerBase* red = Character("Red", 0, true);
    PlayerBase* blue = Character("Blue", 1, true);
    const int32_t redView = CorvidNetworkView::Get(*red->GetSceneObject())->ViewID();
    const int32_t blueView = CorvidNetworkView::Get(*blue->GetSceneObject())->ViewID();
    const std::vector<NetworkPeer*> everyone{server, other, hostile};
    const auto looks = [this](NetworkPeer* peer) { return Looks(peer); };
    const auto before = Snapshots(everyone, looks);

    const std::vector<ForgedCall> calls = {
        {kManagerView, "RpcFloorChangeToOccupy",
         ArgList({Value(1), Value(ObjectArray{{Value(CorvidVector2{3, 8}), Value(CorvidVector2{5, 5})}})})},
        {kManagerView, "PlayerBreakOccupy", ArgList({Value(redView), Value(blueView)})},
        {kManagerView, "RpcFloorChangeToTemp", ArgList({Value(CorvidVector2{5, 5}), Value(1)})},
        {kManagerView, "RpcFloorChangeToNone", ArgList({Value(CorvidVector2{3, 8})})},
        {kManagerView, "ChangeCamera", ArgList({Value(redView), Value(blueView)})},
        {kManagerView, "ClientShowGhostEffect", ArgList({Value(redView)})},
    };
    ASSERT_NO_FATAL_FAILURE(ForgeRefused(hostile, calls, RpcTarget::Others));
    ExpectUnchanged(everyone, before, looks);
    ExpectNoneReached({server, other});
    EXPECT_TRUE(Grid(server)->deathPlayerNR.empty());
    EXPECT_EQ(red->GetComponent<CountingReset>()->resets, 0);
}

} // namespace
} // namespace Wobbly::Testing
