// A hostile phone beside an honest one, on the battle server over the real room stack, with each level's
// character settings (race 1 and item battle 31): both phones walk their characters forward while the
// hostile one forges state frames and view updates for its own and the honest phone's character, floods
// the server with its input records, shifts their frame ids, or instantiates a second character. Nothing
// it forges reaches the honest phone, and the honest phone never sees its character move faster than the
// walker moves the honest one under the same input.
#include "player/commands/PredictedCharacterRig.h"

#include "net/room/protocol/OperationCode.h"
#include "net/room/protocol/RoomMessageBodies.h"
#include "net/room/server/room/RoomRefusal.h"
#include "net/room/wire/Message.h"
#include "net/room/wire/MessageWriter.h"
#include "player/character/CharacterTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <string>
#include <vector>

namespace Wobbly
{
namespace
{
using Corvid::Network::Server::RoomRefusal;
using Engine::Vector3;

constexpr uint8_t kStateFrame = 215;
constexpr uint8_t kServerClient = 214;

// 1 s still, 7 s forward (the attack from the second to the fifth), 1 s still; frames of 0.02 s.
constexpr int kStill = 50;
constexpr int kAttackFrom = 100;
constexpr int kAttackTo = 250;
constexpr int kWalkTo = 400;
constexpr int kFrames = 450;

class HostilePhoneOverRoom;

// A level as its flow sets up the characters.
struct LevelCase
{
    const char* name;
    const char* scene;
};

// The flow's `predictionEnabled` of a level's scene (false when it has none).
bool PredictionEnabled(const nlohmann::json& object)
{
    for (const nlohmann::json& component : object.value("components", nlohmann::json::array()))
    {
        const nlohmann::json& fields = component.contains("fields") ? component["fields"] : component;
        if (fields.contains("predictionEnabled"))
            return fields["predictionEnabled"].get<bool>();
    }
    for (const nlohmann::json& child : object.value("children", nlohmann::json::array()))
        if (PredictionEnabled(child))
            return true;
    return false;
}

bool LevelPredicts(const LevelCase& level)
{
    const char* source = std::getenv("CORVID_SOURCE_DIR");
    const nlohmann::json scene =
        nlohmann::json::parse(std::ifstream(std::string(source != nullptr ? source : ".") + "/content/" + level.scene));
    for (const nlohmann::json& object : scene.at("objects"))
        if (PredictionEnabled(object))
            return true;
    return false;
}

// Bits written least significant first, as the tick engine packs them.
class Bits
{
public:
    void Put(uint64_t value, int bits)
    {
        for (int i = 0; i < bits; ++i, ++position)
        {
            if (position / 8 >= bytes.size())
                bytes.push_back(0);
            if ((value >> i) & 1u)
                bytes[position / 8] |= static_cast<uint8_t>(1u << (position % 8));
        }
    }
    void ViewId(int32_t id)
    {
        int count = 0;
        for (auto v = static_cast<uint32_t>(id); v != 0; v >>= 8)
            ++count;
        Put(static_cast<uint64_t>(count), 3);
        Put(static_cast<uint32_t>(id), count * 8);
    }
    std::vector<uint8_t> bytes;

private:
    size_t position = 0;
};

// A state frame with one record for the view: a payload of set bits, whatever the view's state packs.
std::vector<uint8_t> ForgedStateFrame(int32_t viewId, int32_t frameId)
{
    Bits b;
    b.Put(static_cast<uint64_t>(frameId), 5);
    b.ViewId(viewId);
    b.Put(1, 1);
    constexpr int payload = 96;
    b.Put(16 + payload, 16);
    for (int i = 0; i < payload; ++i)
        b.Put(1, 1);
    b.ViewId(0);
    return b.bytes;
}

void PrintTo(const LevelCase& level, std::ostream* out) { *out << level.name; }

// What the hostile phone does besides walking.
struct Attack
{
    const char* name;
    // Once a frame during the attack.
    std::function<void(HostilePhoneOverRoom&, int frame)> act;
    // Copies the hostile phone sends of each input message, and the frame-id offset of each copy.
    int inputCopies = 1;
    std::function<int32_t(int64_t copy)> frameOffset;
    // The room refuses what it forges under this kind (Count: nothing).
    RoomRefusal refusal = RoomRefusal::Count;
};

void PrintTo(const Attack& attack, std::ostream* out) { *out << attack.name; }

class HostilePhoneOverRoom : public Corvid::Network::Testing::FacadeProcessTest,
                             public ::testing::WithParamInterface<std::tuple<LevelCase, Attack>>
{
public:
    static constexpr size_t kServer = 0;
    static constexpr size_t kHostile = 1;
    static constexpr size_t kHonest = 2;

    void TearDown() override
    {
        IWalkerPresentation::SetCurrent(nullptr);
        ICharacterPresentation::SetCurrent(nullptr);
        rig.Stop();
        Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
        Engine::Runtime::Reset();
        rig.world.reset();
        FacadeProcessTest::TearDown();
    }

    Corvid::Network::Testing::NetworkPeer& Peer(size_t index) { return *rig.harness->peers[index]; }

    // The hostile phone raises a state frame for the view to everyone in the room.
    void ForgeStateFrame(int32_t viewId, int frame)
    {
        const std::vector<uint8_t> bytes = ForgedStateFrame(viewId, frame % 30);
        Corvid::Network::NetMaster::single = rig.ticks[kHostile].master.get();
        Peer(kHostile).Run(
            [&]
            {
                rig.Tap(kHostile).inner.RaiseEvent(kStateFrame, bytes, Corvid::Network::RaiseEventOptions{},
                                                   Corvid::Network::Models::SendOptions{Corvid::Network::SendMode::Reliable});
            });
    }

    // The hostile phone sends a view update for the view under its own client id, a position far off.
    void ForgeViewUpdate(int32_t viewId)
    {
        Corvid::Network::Testing::NetworkPeer& hostile = Peer(kHostile);
        hostile.Run(
            [&]
            {
                Corvid::Network::MessageWriter writer;
                Corvid::Network::SendSerializeHeader{hostile.Client().ID(), 0, 0, 0}.Write(writer);
                writer.Write(viewId);
                for (int i = 0; i < 3; ++i)
                    writer.Write(50.0f);
                hostile.Client().SendMessage(
                    *Corvid::Network::Message::Create(Corvid::Network::OperationCode::SendSerialize, writer),
                    Corvid::Network::SendMode::Reliable);
            });
    }

    Testing::PredictedCharacterRig rig{Testing::PredictedCharacterRig::Options{}};
    Testing::ScriptedJoystick joystick;
    Testing::FakeCharacterPresentation presentation;
    int32_t hostileView = 0;
    int32_t honestView = 0;
    int32_t secondView = 0;
    // The view updates the honest phone received, by the sender's client id.
    std::mutex updatesLock;
    std::vector<uint16_t> updateSenders;
};

// Horizontal distance, the walker's plane.
float Flat(Vector3 a, Vector3 b)
{
    a.y = b.y = 0.0f;
    return Vector3::Distance(a, b);
}

// The highest mean speed over any window of `frames` frames of 0.02 s.
float PeakSpeed(const std::vector<Vector3>& track, size_t frames)
{
    float peak = 0.0f;
    for (size_t i = 0; i + frames < track.size(); ++i)
        peak = std::max(peak, Flat(track[i], track[i + frames]) / (0.02f * static_cast<float>(frames)));
    return peak;
}

// Adds the offset to the frame id in the first bits of an input message.
std::vector<uint8_t> ShiftFrameId(std::span<const uint8_t> content, int32_t offset, int bits, int32_t frameCount)
{
    std::vector<uint8_t> out(content.begin(), content.end());
    if (out.empty())
        return out;
    uint32_t id = 0;
    for (int i = 0; i < bits; ++i)
        id |= ((out[static_cast<size_t>(i / 8)] >> (i % 8)) & 1u) << i;
    const auto shifted = static_cast<uint32_t>(((static_cast<int32_t>(id) + offset) % frameCount + frameCount) %
                                               frameCount);
    for (int i = 0; i < bits; ++i)
    {
        auto& byte = out[static_cast<size_t>(i / 8)];
        const auto mask = static_cast<uint8_t>(1u << (i % 8));
        byte = static_cast<uint8_t>(((shifted >> i) & 1u) != 0 ? byte | mask : byte & ~mask);
    }
    return out;
}

TEST_P(HostilePhoneOverRoom, NothingForgedReachesTheHonestPhoneNorOutpacesTheWalker)
{
    const auto& [level, attack] = GetParam();
    rig.options.commandsEnabled = LevelPredicts(level);
    ASSERT_TRUE(rig.Start()) << rig.error;
    IWalkerPresentation::SetCurrent(&joystick);
    ICharacterPresentation::SetCurrent(&presentation);
    hostileView = rig.SpawnOnPhone({-3.0f, 0.75f, 0.0f}, kHostile);
    honestView = rig.SpawnOnPhone({3.0f, 0.75f, 0.0f}, kHonest);
    ASSERT_NE(hostileView, 0);
    ASSERT_NE(honestView, 0);
    ASSERT_TRUE(rig.WaitForCharacter(hostileView));
    ASSERT_TRUE(rig.WaitForCharacter(honestView));
    Player* hostileOnHonest = rig.Copy(kHonest, hostileView);
    Player* honestOnHonest = rig.Copy(kHonest, honestView);
    Player* hostileOnServer = rig.Copy(kServer, hostileView);

    const int32_t hostileActor = Peer(kHostile).ActorNumber();

    // What the honest phone receives of view updates, before its client reads them.
    Corvid::Network::NetworkingClient& honestClient = Peer(kHonest).Client();
    honestClient.GameServerPeer->SetMessageReceivedHandler(
        [this, &honestClient](const Corvid::Network::Message& message, Corvid::Network::SendMode mode)
        {
            if (message.Tag() == Corvid::Network::OperationCode::SendSerialize)
            {
                Corvid::Network::MessageReader reader = message.GetReader();
                Corvid::Network::SendSerializeHeader header;
                if (header.Read(reader))
                {
                    std::lock_guard guard(updatesLock);
                    updateSenders.push_back(header.clientId);
                }
            }
            honestClient.OnMessageReceived(message, mode);
        });

    const Corvid::Network::TickEngineSettings& settings = *rig.ticks[kHostile].settings;
    bool attacking = false;
    int64_t copiesSent = 0;
    rig.Tap(kHostile).rewrite = [&](uint8_t code, std::span<const uint8_t> content, const LinkTap::Send& send)
    {
        if (code != kServerClient || !attacking)
        {
            send(content);
            return;
        }
        for (int i = 0; i < attack.inputCopies; ++i, ++copiesSent)
        {
            const int32_t offset = attack.frameOffset ? attack.frameOffset(copiesSent) : 0;
            send(offset == 0 ? std::vector<uint8_t>(content.begin(), content.end())
                             : ShiftFrameId(content, offset, settings.frameCountBits, settings.frameCount));
        }
    };

    std::vector<Vector3> hostileSeen;
    std::vector<Vector3> honestOwn;
    std::vector<Vector3> hostileOnServerTrack;
    int64_t serverInputsAtAttack = 0;
    int64_t serverInputsAfterAttack = 0;
    const auto serverInputs = [&] { return rig.Tap(kServer).receivedFrom[{kServerClient, hostileActor}]; };
    for (int frame = 0; frame < kFrames; ++frame)
    {
        joystick.vertical = frame >= kStill && frame < kWalkTo ? 1.0f : 0.0f;
        attacking = frame >= kAttackFrom && frame < kAttackTo;
        if (frame == kAttackFrom)
            serverInputsAtAttack = serverInputs();
        if (attacking && attack.act)
            attack.act(*this, frame);
        rig.Frame();
        ASSERT_EQ(rig.Copy(kHonest, hostileView), hostileOnHonest) << "frame " << frame;
        hostileSeen.push_back(hostileOnHonest->GetTransform()->Position());
        honestOwn.push_back(honestOnHonest->GetTransform()->Position());
        hostileOnServerTrack.push_back(hostileOnServer->GetTransform()->Position());
        if (secondView != 0)
        {
            ASSERT_EQ(Peer(kHonest).View(secondView), nullptr) << "a second character, frame " << frame;
            ASSERT_EQ(Peer(kServer).View(secondView), nullptr) << "a second character, frame " << frame;
        }
    }
    joystick.vertical = 0.0f;
    // Read after the run, so that the flood's messages still in flight at its end count too.
    serverInputsAfterAttack = serverInputs();

    // Nothing of the hostile phone's reached the honest one: no state frame with a record (the phone's
    // empty frames, a frame id alone, pass), no input message, no view update under its client id.
    EXPECT_LE((rig.Tap(kHonest).largestFrom[{kStateFrame, hostileActor}]), 1u);
    EXPECT_EQ((rig.Tap(kHonest).receivedFrom[{kServerClient, hostileActor}]), 0);
    {
        std::lock_guard guard(updatesLock);
        EXPECT_EQ(std::count(updateSenders.begin(), updateSenders.end(), Peer(kHostile).Client().ID()), 0);
    }
    EXPECT_EQ(Peer(kHonest).Authority().Count(Corvid::Network::AuthorityRefusal::ViewUpdateNotFromController), 0u);
    EXPECT_EQ(Peer(kHonest).Authority().Count(Corvid::Network::AuthorityRefusal::ViewUpdateForOwnView), 0u);
    if (attack.inputCopies > 1)
    {
        EXPECT_GE(serverInputsAfterAttack - serverInputsAtAttack, 500 * (kAttackTo - kAttackFrom) / 50)
            << "the server received at least 500 input messages a second";
    }

    // The walker's pace: the honest character under the same input, as its own phone runs it.
    const float walker = PeakSpeed(honestOwn, 100);
    const float seen2s = PeakSpeed(hostileSeen, 100);
    const float seenHalf = PeakSpeed(hostileSeen, 25);
    EXPECT_GT(walker, 4.0f) << "the honest character walked";
    EXPECT_GT(PeakSpeed(hostileSeen, 100), 0.8f * walker) << "the hostile character walked";
    EXPECT_LE(seen2s, walker * 1.02f) << "over 2 s the hostile character keeps the walker's pace";
    EXPECT_LE(seenHalf, PeakSpeed(honestOwn, 25) * 1.1f) << "and over half a second nearly so";
    EXPECT_LT(Flat(hostileOnServer->GetTransform()->Position(), hostileOnHonest->GetTransform()->Position()),
              0.05f)
        << "the honest phone sees the hostile character where the server has it";

    // The refusals of the case, one line per kind with its count.
    Corvid::Network::Server::ForwardManager& room = *rig.harness->RoomPlugin();
    for (size_t kind = 0; kind < Corvid::Network::Server::RoomRefusalCount; ++kind)
        if (const uint64_t count = room.RefusalCount(static_cast<RoomRefusal>(kind)); count > 0)
        {
            const std::string name(Corvid::Network::Server::RoomRefusalName(static_cast<RoomRefusal>(kind)));
            std::cout << "[" << level.name << " / " << attack.name << "] room refused " << name << ": " << count
                      << "\n";
            RecordProperty("refused_" + name, static_cast<int>(count));
        }
    const auto& command = *hostileOnServer->GetComponent<PlayerCommandController>();
    for (const auto& [what, count] : std::vector<std::pair<const char*, uint64_t>>{
             {"refused_inputs", command.RefusedInputs()},
             {"refused_leads", command.RefusedLeads()},
             {"late_inputs", command.LateInputs()},
             {"dropped_ticks", command.DroppedTicks()}})
        if (count > 0)
        {
            std::cout << "[" << level.name << " / " << attack.name << "] server " << what << ": " << count << "\n";
            RecordProperty(what, static_cast<int>(count));
        }
    std::cout << "[" << level.name << " / " << attack.name << "] walker " << walker << " m/s, hostile seen "
              << seen2s << " m/s over 2 s, " << seenHalf << " m/s over 0.5 s; on the server " << PeakSpeed(hostileOnServerTrack, 100) << " over 2 s, " << PeakSpeed(hostileOnServerTrack, 25) << " over 0.5 s\n";
    if (attack.refusal != RoomRefusal::Count)
    {
        EXPECT_GT(room.RefusalCount(attack.refusal), 0u);
    }
    else
    {
        for (const RoomRefusal kind :
             {RoomRefusal::ForeignViewState, RoomRefusal::ServerDrivenViewState, RoomRefusal::SecondCharacter})
            EXPECT_EQ(room.RefusalCount(kind), 0u) << "an honest phone's traffic passes";
    }
    EXPECT_EQ(Peer(kHostile).Client().GameServerPeer->GetConnectionState(),
              Corvid::Network::ConnectionState::Connected);
}

using T = HostilePhoneOverRoom;
const auto kLevels = ::testing::Values(LevelCase{"race_1", "scenes/level_1_art.json"},
                                       LevelCase{"item_battle_31", "scenes/Level_31_art.json"});
const auto kAttacks = ::testing::Values(
    Attack{"none", nullptr, 1, nullptr},
    Attack{"own_state_frames", [](T& t, int frame) { t.ForgeStateFrame(t.hostileView, frame); }, 1, nullptr,
           RoomRefusal::ServerDrivenViewState},
    // The honest character is the server's to write too: that refusal comes first.
    Attack{"other_state_frames", [](T& t, int frame) { t.ForgeStateFrame(t.honestView, frame); }, 1, nullptr,
           RoomRefusal::ServerDrivenViewState},
    Attack{"own_view_updates", [](T& t, int) { t.ForgeViewUpdate(t.hostileView); }, 1, nullptr,
           RoomRefusal::ServerDrivenViewState},
    Attack{"other_view_updates", [](T& t, int) { t.ForgeViewUpdate(t.honestView); }, 1, nullptr,
           RoomRefusal::ServerDrivenViewState},
    // A message every 3 steps of 0.02 s, 30 copies each: 500 a second.
    Attack{"input_flood", nullptr, 30, nullptr},
    Attack{"constant_frame_offset", nullptr, 1, [](int64_t) { return 11; }},
    Attack{"changing_frame_offset", nullptr, 1, [](int64_t copy) { return static_cast<int32_t>((copy * 7) % 30); }},
    Attack{"flood_with_changing_offsets", nullptr, 30,
           [](int64_t copy) { return static_cast<int32_t>((copy * 13) % 30); }},
    Attack{"second_character",
           [](T& t, int frame)
           {
               if (frame != kAttackFrom)
                   return;
               Corvid::Network::NetMaster::single = t.rig.ticks[T::kHostile].master.get();
               t.secondView = t.Peer(T::kHostile).Run(
                   []
                   {
                       Engine::SceneObject* o = Corvid::Network::CorvidNetwork::Instantiate(
                           kHumanCharacterTemplate, {-6.0f, 0.75f, 0.0f}, Engine::Quaternion::Identity());
                       return o != nullptr ? Corvid::Network::CorvidNetworkView::Get(*o)->ViewID() : 0;
                   });
           },
           1, nullptr, RoomRefusal::SecondCharacter});

INSTANTIATE_TEST_SUITE_P(Cases, HostilePhoneOverRoom, ::testing::Combine(kLevels, kAttacks),
                         [](const ::testing::TestParamInfo<std::tuple<LevelCase, Attack>>& info)
                         {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

} // namespace
} // namespace Wobbly
