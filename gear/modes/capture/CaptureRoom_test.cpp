// The capture gear between a battle server and phones of the in-process harness: the phone's display
// of a capture, the authored bulb level played to its end with a flow double, and a hostile phone's
// calls, which change nothing on any peer.
#include "gear/core/GearLevelRoomTestSupport.h"
#include "gear/modes/GearModesComponents.h"
#include "gear/modes/capture/CaptureTestSupport.h"
#include "gear/modes/capture/OccupyPoints.h"
#include "gear/modes/capture/TeleportGate.h"
#include "modes/LevelSceneComponents.h"
#include "net/room/server/room/RoomRefusal.h"
#include "player/respawn/ItemSlotAndRespawnComponents.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Wobbly::Testing
{
namespace
{

using Corvid::Network::RpcTarget;
using Corvid::Network::Value;

// These view IDs have to match the ones in the authored level that LoadLevel() loads; On and Copy
// find the gear by them.
constexpr int32_t kLevelBulbs[] = {1111, 1112, 1113, 1114, 1115};
constexpr int32_t kReCapturable = 1114;
constexpr int32_t kPad = 1131;
constexpr int32_t kHomeGateRed = 1121;

class CaptureRoomTest : public GearLevelRoomFixture<BulbFlowDouble>
{
protected:
    // The component types are registered before the room starts, so that they are known by the
    // time a level is loaded.
    void Start(int phoneCount)
    {
        RegisterFloorTestComponents();
        RegisterItemSlotAndRespawnComponents();
        RegisterGearModesComponents();
        RegisterLevelSceneComponents();
        StartLevelRoom(phoneCount, 11);
    }
    void LoadLevel() { GearLevelRoomFixture::LoadLevel("Level_11_art", 2); }
    // A bot of the server peer in the team, started in the roster.
    PlayerBase* Bot(const std::string& name, int32_t team)
    {
        // Each bot takes the next number, and 100 plus that number serves both as the ID passed
        // here and as AINr: the first bot gets 1 and 101.
        const int32_t nr = nextBot++;
        return ServerCharacter(name, team, nr, static_cast<uint64_t>(100 + nr), true,
                               [nr](Engine::SceneObject& object)
                               {
                                   auto* bot = object.AddComponent<Player_AI>();
                                   bot->AINr = 100 + nr;
                                   return static_cast<PlayerBase*>(bot);
                               });
    }
    // The character's collider enters or leaves the gear's trigger on the server (its relay's call).
    template <class G> void Enter(int32_t viewId, PlayerBase& character)
    {
        server->Run([&]
                    { On<G>(server, viewId)->TriggerEnter(*character.GetComponent<Engine::Collider>()); });
    }
    template <class G> void Leave(int32_t viewId, PlayerBase& character)
    {
        server->Run([&] { On<G>(server, viewId)->TriggerExit(*character.GetComponent<Engine::Collider>()); });
    }
    // Lets messages land, without a frame, until the condition holds (false after two seconds).
    bool DeliveredUntil(const std::function<bool()>& condition)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            Drain();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    // The copy of a level's gear on a peer (the view's object carries it).
    template <class G> G* Copy(NetworkPeer* peer, int32_t viewId) { return On<G>(peer, viewId); }

    int32_t nextBot = 1;
};

// The phone runs its own timer from the last mode it was sent, so the two timers are compared
// after every frame. The play covers one red, two reds, red against blue, and blue alone once red
// has left.
TEST_F(CaptureRoomTest, ThePhonesTimerStaysWithinOneFrameOfTheServers)
{
    Start(1);
    LoadLevel();
    GameStart();
    Bulb* onServer = Copy<Bulb>(server, kReCapturable);
    Bulb* onPhone = Copy<Bulb>(client, kReCapturable);
    ASSERT_NE(onServer, nullptr);
    ASSERT_NE(onPhone, nullptr);
    // All peers live in one process; were both pointers the same object, the timers would agree
    // whatever the code did.
    ASSERT_NE(onServer, onPhone);
    CallLog sent;
    PlayerBase* red = Bot("Red", 0);
    PlayerBase* red2 = Bot("Red2", 0);
    PlayerBase* blue = Bot("Blue", 1);
    float worst = 0.0f;
    auto play = [&](float seconds)
    {
        // Adding 0.5 rounds to the nearest whole number of frames, so an inexact division does not
        // drop one.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i)
        {
            Step();
            // The phone's link delivers the frame's calls before its next frame.
            const auto modes = ProgressModes(sent);
            // The log holds all modes sent so far, so the phone is compared with the newest.
            // Waiting here keeps delivery delay out of the measured difference.
            if (!modes.empty())
            {
                ASSERT_TRUE(DeliveredUntil(
                    [&] {
                        return std::make_pair(onPhone->shouldIncreaseOnClient, onPhone->speedIndexOnClient) ==
                               modes.back();
                    }));
            }
            worst = std::max(worst, std::fabs(onPhone->timer - onServer->timer));
        }
    };
    Enter<Bulb>(kReCapturable, *red);
    play(2.0f);
    Enter<Bulb>(kReCapturable, *red2);
    play(1.0f);
    Enter<Bulb>(kReCapturable, *blue);
    play(1.0f);
    Leave<Bulb>(kReCapturable, *red);
    Leave<Bulb>(kReCapturable, *red2);
    play(3.0f);
    EXPECT_GT(onServer->timer, 0.5f) << "blue captures after red's progress decayed";
    EXPECT_EQ(onServer->occupierTeamIndex, 1);
    // The fastest rate here is the decay of 2 per second.
    EXPECT_LE(worst, 2.0f * kFrame + 1e-3f);
}

// Five bulbs become three at the start. Which ones stay is read from the server and not assumed,
// and the phone must show and hide the same ones.
TEST_F(CaptureRoomTest, TheBulbLevelPlaysACaptureRoundToItsEndOnEveryPeer)
{
    Start(1);
    LoadLevel();
    BulbManager* manager = Copy<BulbManager>(server, 1101);
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager, BulbManager::Instance());
    EXPECT_EQ(manager->leftBulbCount, 5);
    GameStart();
    Settle();
    EXPECT_EQ(manager->leftBulbCount, 3) << "one big bulb and one small bulb of the first group go";
    std::vector<int32_t> kept;
    for (const int32_t view : kLevelBulbs)
    {
        const bool shown = Copy<Bulb>(server, view)->GetSceneObject()->ActiveSelf();
        EXPECT_EQ(Copy<Bulb>(client, view)->GetSceneObject()->ActiveSelf(), shown) << view;
        if (shown)
            kept.push_back(view);
    }
    ASSERT_EQ(kept.size(), 3u);

    // Two bots on the pad show its ring on the phone.
    PlayerBase* a = Bot("A", 0);
    PlayerBase* b = Bot("B", 0);
    Enter<OccupyPoints>(kPad, *a);
    Enter<OccupyPoints>(kPad, *b);
    ASSERT_TRUE(StepUntil([&] { return Copy<OccupyPoints>(client, kPad)->isEnter; }));

    // Red takes every kept bulb but the re-capturable one, blue that one.
    PlayerBase* blue = Bot("Blue", 1);
    int32_t expectedRed = 0;
    for (const int32_t view : kept)
    {
        // If the re-capturable bulb was among those removed, blue captures nothing and red takes
        // all three; the expected score is summed from the actual captures, so it holds either
        // way.
        PlayerBase* by = view == kReCapturable ? blue : a;
        Enter<Bulb>(view, *by);
        ASSERT_TRUE(StepUntil([&] { return Copy<Bulb>(server, view)->IsOccupied(); })) << view;
        // The bot leaves before the next bulb is entered, so it is never counted in two bulbs at
        // once.
        Leave<Bulb>(view, *by);
        if (by == a)
            expectedRed += Copy<Bulb>(server, view)->score;
    }
    // The phone's copies are read next, so the last capture's calls have to arrive first.
    Settle();
    EXPECT_EQ(flow->State(), GameState::Ending) << "the last bulb ends the level";
    EXPECT_EQ(flow->teamScore[0], expectedRed);
    for (const int32_t view : kept)
    {
        Bulb* copy = Copy<Bulb>(client, view);
        EXPECT_TRUE(copy->IsLit()) << view;
        const std::string expected = view == kReCapturable ? "capture_bulb_blue" : "capture_bulb_red";
        EXPECT_EQ(copy->bulbRenderer->GetSharedMaterial()->name, expected) << view;
    }
    EXPECT_TRUE(Engine::SceneObject::Find("GroupLamp_0") != nullptr);

    // A red bot passing its home gate scores under the bulb flow (the level is over now: nothing).
    flow->Play(GameState::Gaming);
    // The role is a single static shared by the peers in this process, so it is set to the
    // server's before the gate's handler is called directly.
    NetworkBehaviorAdapter::RuntimeType = serverRole;
    server->Run(
        [&] {
            On<TeleportGate_Team>(server, kHomeGateRed)->OnTriggerEnter(*a->GetComponent<Engine::Collider>());
        });
    // With the flow put back to Gaming, one pass through the gate reports exactly one goal.
    EXPECT_EQ(flow->goals.size(), 1u);
}

// The calls name real client handlers on real views, so what refuses them is who sent them, not an
// unknown name or target.
TEST_F(CaptureRoomTest, AHostilePhonesCaptureCallsChangeNothingOnAnyPeer)
{
    Start(2);
    NetworkPeer* other = phones[0];
    NetworkPeer* hostile = phones[1];
    LoadLevel();
    GameStart();
    // The start itself hides bulbs through calls to the phones. These must land before the
    // snapshot, or they would look like changes made by the forged calls.
    Settle();
    PlayerBase* outside = Bot("Outside", 0);
    (void)outside;
    // Flattens to floats whatever the forged calls could alter, so that one comparison covers
    // timers, lights, visibility, counts and the pad. A new client handler on this gear needs its
    // effect added here.
    auto snapshot = [&](NetworkPeer* peer)
    {
        std::vector<float> state;
        for (const int32_t view : kLevelBulbs)
        {
            Bulb* bulb = Copy<Bulb>(peer, view);
            state.push_back(bulb->timer);
            state.push_back(bulb->IsLit());
            state.push_back(bulb->IsOccupied());
            state.push_back(bulb->GetSceneObject()->ActiveSelf());
            state.push_back(static_cast<float>(bulb->speedIndexOnClient));
            state.push_back(static_cast<float>(bulb->PlayerInOccupyNR.size()));
            for (const int32_t count : bulb->teamMemberCount)
                state.push_back(static_cast<float>(count));
        }
        OccupyPoints* pad = Copy<OccupyPoints>(peer, kPad);
        state.push_back(pad->isEnter);
        state.push_back(pad->airSlideObj->ActiveSelf());
        return state;
    };
    // The sending phone is compared too, as its own copies must not change either.
    const std::vector<NetworkPeer*> everyone{server, other, hostile};
    const auto before = Snapshots(everyone, snapshot);

    const std::vector<ForgedCall> calls = {
        {kReCapturable, "RpcLightUpClient", ArgList({Value(0)})},
        {kReCapturable, "RpcUpdateProgressClient", ArgList({Value(true), Value(4)})},
        {kReCapturable, "RpcSetOccupyProgressBarColorClient", ArgList({Value(1)})},
        {kReCapturable, "RpcOccupyProgressClient", ArgList({Value(1.0f)})},
        {kPad, "RpcPlayEnter", Value()},
        {kPad, "RpcPlayerExit", Value()},
        {1101, "RpcDeleteBulbClient", ArgList({Value(kReCapturable)})},
        {1101, "RpcGroupLightUpClient", ArgList({Value(0)})},
        {kHomeGateRed, "RpcSetPlayerSavePointClient", ArgList({Value(1)})},
    };
    // ASSERT_NO_FATAL_FAILURE ends the test when the helper fails; a plain call would go on and
    // compare peers that were never put to the test.
    ASSERT_NO_FATAL_FAILURE(ForgeRefused(hostile, calls, RpcTarget::Others));
    ExpectUnchanged(everyone, before, snapshot);
    // Unchanged state alone could hide a call that arrived and did nothing, so the two receiving
    // peers are also checked for arrivals.
    ExpectNoneReached({server, other});
    for (const int32_t view : kLevelBulbs)
        EXPECT_TRUE(Copy<Bulb>(server, view)->PlayerInOccupyNR.empty())
            << "the server counts only the characters its own triggers hold";
}

} // namespace
} // namespace Wobbly::Testing
