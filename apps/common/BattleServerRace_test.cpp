// The dedicated battle server's composition over the embedded game server on the first race level: with
// bots only from the waiting phase to the quit after game over, in simulated time; and with phones whose
// human characters take places beside the bots.
#include "apps/common/BattleComponents.h"
#include "apps/common/BattleObject.h"
#include "apps/common/BattleServices.h"
#include "apps/common/DedicatedServerTestSupport.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/loop/EngineTest.h"
#include "engine/services/Application.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/Random.h"
#include "framework/config/AppConfig.h"
#include "gear/modes/Goal.h"
#include "match/CorvidLobbyUserAuthenticator.h"
#include "match/GameFlowController.h"
#include "match/GameModeController.h"
#include "match/GamePrepareController.h"
#include "match/MatchCalls.h"
#include "match/MatchTestSupport.h"
#include "match/NetworkStart.h"
#include "match/PlayerInfoGen.h"
#include "match/logs/BattleLogger.h"
#include "modes/race/CorvidGameFlowManager_Goal.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/facade/NetworkPeerHarness.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/client/NetworkHandler.h"
#include "net/room/transport/TransportTestSupport.h"
#include "player/character/CharacterComponents.h"
#include "player/character/Player.h"
#include "player/character/PlayerBase.h"
#include "player/respawn/RespawnServices.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

namespace Wobbly
{
namespace
{

// Common ground of both tests: race level 1 on the dedicated server, a fixed random seed, and
// helpers that turn profiles and the log file into values that can be compared.
class BattleServerRaceTest : public Testing::DedicatedServerFixture
{
protected:
    static constexpr uint16_t kPlaces = 6;
    static constexpr uint16_t kWinners = 3;
    // Waiting (a bot a second), the scene's load, the intro and a race well inside the level's clock.
    static constexpr int kFrameLimit = 60 * 300;

    BattleServerRaceTest() : DedicatedServerFixture("battle_server_race") {}
    void SetUp() override
    {
        DedicatedServerFixture::SetUp();
        // Seeding after the base's set-up means that numbers drawn there do not shift the sequence
        // the test sees.
        Engine::Random::SetSeed(11);
    }
    // The dedicated server on race level 1 with that many places, winners and bots.
    void StartServer(uint16_t places, uint16_t winners, uint16_t bots)
    {
        // This overload hides the base's one of the same name, so the base must be named for the
        // five-argument call to compile.
        DedicatedServerFixture::StartServer(1, "level_1_art", places, winners, bots);
    }

    static std::vector<uint64_t> Uids(const std::vector<std::shared_ptr<PlayerBasicInfo>>& profiles)
    {
        // A null profile becomes 0 instead of being skipped, so each id keeps its position and the
        // comparison of order stays meaningful.
        std::vector<uint64_t> uids;
        for (const auto& profile : profiles)
            uids.push_back(profile ? profile->UID : 0);
        return uids;
    }
    std::string ProcessLog() const
    {
        // A file that cannot be opened yields an empty text, which then fails at the search for
        // the table's header.
        std::ifstream in(AppConfig::Instance()->Config().battleLogConfig.logPath + "/" +
                         BattleLogger::Instance().CurrentLogName() + ".log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// The loop runs frames until the server asks to quit and takes two snapshots on the way: the
// roster when waiting ends and the arrivals when the level is over. The checks after the loop use
// those snapshots, the controller's final state and the log.
TEST_F(BattleServerRaceTest, BotsFillThePlacesRaceToTheGoalAndTheServerQuitsAfterGameOver)
{
    // As many bots as places, so the battle can start without a phone.
    StartServer(kPlaces, kWinners, kPlaces);
    Testing::LogRecorder info(Engine::LogKind::Log);
    bool started = false;
    int32_t playingAtStart = 0;
    int32_t botsAtStart = 0;
    // The expected count is 0, so the start value is -1: a count that was never taken cannot pass.
    int32_t humansAtStart = -1;
    bool levelOver = false;
    std::vector<uint64_t> arrivals;
    // The battle's time counts from the room join.
    ASSERT_TRUE(JoinRoom());
    // The quit request is the normal way out; the limit of 18000 frames only ends a battle that
    // hangs.
    for (int frame = 0; frame < kFrameLimit && !Engine::Application::IsQuitRequested(); ++frame)
    {
        Engine::Runtime::Get().Frame(kFrame);
        // Taken once, after the first frame that finds the waiting phase over, so the counts are
        // those of the start and not of a later moment.
        if (!started && !battle.controller->IsWaiting())
        {
            started = true;
            playingAtStart = battle.roster->TotalPlaying();
            botsAtStart = battle.roster->AiCount();
            humansAtStart = battle.roster->UserCount();
        }
        CorvidGameFlowManager_Goal* race = Race();
        if (race != nullptr && race->State() == GameState::Gaming)
        {
            // While play runs, both the walkers and the players must find this very race as their
            // current level; this is checked on every frame in that state.
            EXPECT_EQ(IWalkerLevel::Current(), race);
            EXPECT_EQ(IPlayerLevelFlow::Current(), race);
        }
        if (!levelOver && race != nullptr && race->State() == GameState::Over)
        {
            // The arrivals are copied on the first frame that shows the race as over, since the
            // race may no longer be there once the loop ends.
            levelOver = true;
            // A character that is already gone is recorded as 0, which keeps the arrival order
            // intact for the others.
            for (const Engine::Ref<PlayerBase>& arrived : race->goal->goalPlayers)
                arrivals.push_back(arrived.Get() != nullptr ? arrived->PlayerWrap()->UID() : 0);
        }
    }

    ASSERT_TRUE(started) << "the waiting phase never ended";
    EXPECT_EQ(playingAtStart, kPlaces);
    EXPECT_EQ(botsAtStart, kPlaces) << "bots take every place";
    EXPECT_EQ(humansAtStart, 0);

    ASSERT_TRUE(levelOver);
    const GameModeController& mode = battle.controller->ModeController();
    EXPECT_EQ(mode.SceneId, 1);
    // This has to be an ASSERT: the comparison and the row loop below take kWinners entries for
    // granted.
    ASSERT_EQ(mode.WinnersInfo.size(), kWinners) << "the bots reached the goal before the clock ran out";
    // Keeps the range below inside the vector. More may arrive than win: with 4 arrivals and 3
    // winners only the first 3 are compared.
    ASSERT_GE(arrivals.size(), mode.WinnersInfo.size());
    EXPECT_EQ(Uids(mode.WinnersInfo), std::vector<uint64_t>(arrivals.begin(), arrivals.begin() + kWinners))
        << "the winners are the first arrivals, in order";
    // Every participant is on one of the two lists: of 6 places, 3 winners leave 3 losers.
    EXPECT_EQ(mode.WinnersInfo.size() + mode.LosersInfo.size(), kPlaces);

    EXPECT_TRUE(battle.controller->IsGameOver());
    EXPECT_TRUE(battle.controller->IsReportSettled());
    EXPECT_TRUE(Engine::Application::IsQuitRequested()) << "the server quits after game over";
    const std::vector<std::string> lines = info.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "GameFlowController: quitting after game over"),
              lines.end());

    // The result table, as the process log holds it: a header, then one line per participant by rank.
    BattleLogger::Instance().Shutdown();
    const std::string log = ProcessLog();
    // The line break is part of the search text, so the whole end of the line must match and
    // "level 1" cannot be found in "level 12".
    const size_t header = log.find("level result: scene 1 level_1_art level 1\n");
    ASSERT_NE(header, std::string::npos) << log;
    // Searching for the line break from the header's start finds the header's own end; the rows
    // begin one character later.
    std::istringstream rows(log.substr(log.find('\n', header) + 1));
    std::string row;
    for (int32_t rank = 1; rank <= kPlaces; ++rank)
    {
        ASSERT_TRUE(std::getline(rows, row));
        std::istringstream columns(row);
        int32_t shownRank = 0;
        std::string name, kind, finish, grade;
        // Extraction splits at any run of spaces, so it relies on names without spaces: one inside
        // a name would push kind, finish and grade a column along.
        columns >> shownRank >> name >> kind >> finish >> grade;
        // The indent is tested on the raw row, because the extraction above skips leading spaces.
        EXPECT_EQ(row.rfind("  ", 0), 0u) << row;
        EXPECT_EQ(shownRank, rank) << row;
        EXPECT_EQ(kind, "bot") << row;
        // An empty grade means that the row had fewer than five columns.
        EXPECT_FALSE(grade.empty()) << row;
        // Ranks start at 1 and run on from winners to losers: rank 3 reads WinnersInfo[2], rank 4
        // reads LosersInfo[0] and rank 6 reads LosersInfo[2].
        const std::shared_ptr<PlayerBasicInfo>& profile =
            rank <= kWinners ? mode.WinnersInfo[rank - 1] : mode.LosersInfo[rank - kWinners - 1];
        EXPECT_EQ(name, profile->Name()) << row;
        if (rank <= kWinners)
        {
            EXPECT_NE(finish, "-") << "a winner shows its arrival time: " << row;
        }
    }
}

// The phone's side of its human character: only the character's one view, so that the server builds the
// whole character from the human template while the phone's copy stays inert in the shared scene.
std::shared_ptr<const Engine::ObjectTemplate> PhoneCharacterTemplate()
{
    const nlohmann::json document = {{"root",
                                      {{"id", 1},
                                       {"name", kHumanCharacterTemplate},
                                       {"components", {{{"type", "CorvidNetworkView"}, {"id", 2}}}}}}};
    Engine::LoadErrors errors(kHumanCharacterTemplate);
    return Engine::ObjectTemplate::Parse(document, kHumanCharacterTemplate, errors);
}

// Two network peers in this process play the phones. Each pass of the loop runs a server frame,
// drains the peers and moves each phone on when its condition is met: connect, authenticate,
// create the character. Once the level is ready, the roster, the recorded calls and the
// characters' positions are checked against each other.
TEST_F(BattleServerRaceTest, PhonesHumanCharactersAreAcceptedAndTakePlacesOfTheirOwnBesideTheBots)
{
    constexpr uint16_t kHumanPlaces = 4;
    // With 4 places this leaves 2 for bots, so the battle cannot fill up until both phones have
    // their characters in.
    constexpr size_t kPhones = 2;
    // Bots for the other places: the battle waits for the phones.
    StartServer(kHumanPlaces, 2, kHumanPlaces - kPhones);
    // The phones' links run on wall time while the engine runs as fast as it can: no empty-room stop.
    battle.start->prepareController()->uselessWaitingLimit = std::numeric_limits<int32_t>::max();
    std::vector<MatchCalls::Sent> sent;
    // The tap writes into the local vector by reference, so it must be removed before that vector
    // goes away.
    MatchCalls::SetTap([&sent](const MatchCalls::Sent& call) { sent.push_back(call); });

    // The flags keep each step from being repeated on later passes of the loop. They are set in
    // order: connecting, authenticating, authenticated by the callback, then instantiated.
    struct Phone
    {
        Corvid::Network::Testing::NetworkPeer peer;
        Engine::SceneObject* object = nullptr;
        CorvidLobbyUserAuthenticator* authenticator = nullptr;
        bool connecting = false;
        bool authenticating = false;
        bool authenticated = false;
        bool instantiated = false;
        int32_t actor = -1;
    };
    // Held by pointer so that a phone keeps its address when the vector grows; the callbacks keep
    // references to it.
    std::vector<std::unique_ptr<Phone>> phones;
    for (size_t i = 0; i < kPhones; ++i)
    {
        auto& phone = *phones.emplace_back(std::make_unique<Phone>());
        phone.peer.state.runtimeType = RuntimeType::client;
        // Registered in the peer's own pool under the name the server uses too, so each side can
        // build something different from one name.
        phone.peer.state.templatePool->RegisterTemplate(kHumanCharacterTemplate, PhoneCharacterTemplate());
        Corvid::Network::NetworkingClient& link = phone.peer.Client();
        link.ServerMode = Corvid::Network::ServerMode::Client;
        link.lastJoinType = Corvid::Network::JoinType::JoinRoom;
        // The room's name is taken from the server's current room if it is in one already,
        // otherwise a fixed name is used.
        link.enterRoomParamsCache.SetRoomName(Corvid::Network::CorvidNetwork::CurrentRoom() != nullptr
                                                  ? Corvid::Network::CorvidNetwork::CurrentRoom()->Name()
                                                  : std::string("WobblyRoom"));
        // Each phone needs a user id of its own: the first gets 2001, the second 2002.
        link.enterRoomParamsCache.SetUserId(std::to_string(2001 + i));
    }

    // The limit is in wall time, like the phones' links; a count of frames would say nothing about
    // how long those have had.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    CorvidGameFlowManager_Goal* race = nullptr;
    while (std::chrono::steady_clock::now() < limit)
    {
        Engine::Runtime::Get().Frame(kFrame);
        for (auto& phone : phones)
            phone->peer.Drain();
        // Gives the threads that carry the links a chance to run between the engine's unpaced
        // frames.
        std::this_thread::yield();
        // Read afresh on each pass, since there is no race until the level is in.
        race = Race();
        for (size_t i = 0; i < phones.size(); ++i)
        {
            Phone& phone = *phones[i];
            // A phone joins an existing room, so it waits until the server itself is in one.
            if (!phone.connecting && Corvid::Network::CorvidNetwork::InRoom())
            {
                phone.connecting = true;
                const uint16_t port = AppConfig::Instance()->Config().port;
                phone.peer.Run(
                    [&]
                    {
                        phone.peer.Client().Connect("127.0.0.1", port,
                                                    Corvid::Network::ServerConnection::HostGameServer);
                    });
            }
            // As a phone does once its level is in: authenticate, then its character at a start point.
            if (!phone.authenticating && race != nullptr && phone.peer.InRoom())
            {
                phone.authenticating = true;
                // Kept for the checks after the loop, where the actor number leads to the roster
                // entry and to the calls sent to this phone.
                phone.actor = phone.peer.ActorNumber();
                phone.peer.Run(
                    [&]
                    {
                        // Its view ties the authenticator to the phone's network and role.
                        phone.object = Engine::SceneObject::Create("PhoneAuthenticator");
                        phone.object->AddComponent<Corvid::Network::CorvidNetworkView>();
                        phone.authenticator = phone.object->AddComponent<CorvidLobbyUserAuthenticator>();
                        // The handler is added before authentication begins, so that even an
                        // immediate answer reaches it.
                        phone.authenticator->OnClientAuthenticated.Add([&phone] { phone.authenticated = true; });
                        phone.authenticator->OnClientAuthenticate();
                    });
            }
            if (!phone.instantiated && phone.authenticated)
            {
                phone.instantiated = true;
                // The phones stand 3 units apart: the first at x = 0, the second at x = 3.
                const Engine::Vector3 at{static_cast<float>(i) * 3.0f, 1.0f, -8.0f};
                // Instantiate is a static call that the server shares, so it is made inside the
                // peer's Run to be the phone's own.
                phone.peer.Run(
                    [&]
                    {
                        Corvid::Network::CorvidNetwork::Instantiate(kHumanCharacterTemplate, at,
                                                                    Engine::Quaternion::Identity());
                    });
            }
        }
        // Compared with >= because a frame may carry the race past Ready before this line sees it;
        // this relies on the order of the states.
        if (race != nullptr && race->State() >= GameState::Ready)
            break;
    }
    // Removed before the first ASSERT below, which could leave the test early and destroy the
    // vector the tap writes to.
    MatchCalls::SetTap(nullptr);

    for (const auto& phone : phones)
        ASSERT_TRUE(phone->instantiated) << "a phone never joined and authenticated";
    ASSERT_NE(race, nullptr);
    ASSERT_GE(race->State(), GameState::Ready) << "the battle never started";
    EXPECT_EQ(battle.roster->UserCount(), static_cast<int32_t>(kPhones));
    EXPECT_EQ(battle.roster->TotalPlaying(), kHumanPlaces) << "bots take the other places";
    std::vector<const Engine::Transform*> phonePoints;
    std::vector<PlayerBase*> humans;
    for (const auto& phone : phones)
    {
        // The result is null both when the roster has no such actor and when the entry is not a
        // human Player.
        auto* human = dynamic_cast<Player*>(battle.roster->GetPlayingPlayer(phone->actor));
        ASSERT_NE(human, nullptr) << "the server built the phone's human character";
        EXPECT_EQ(human->View()->OwnerActorNr(), phone->actor);
        humans.push_back(human);
        const auto toPhone = [&](const MatchCalls::Sent& call)
        { return call.method == "RpcSyncStartPositionIndex" && call.targetActor == phone->actor; };
        // The last index is the level's: a phone builds its character there once it has loaded it.
        const auto last = std::find_if(sent.rbegin(), sent.rend(), toPhone);
        ASSERT_NE(last, sent.rend()) << "the phone learnt its start point";
        const auto* args = last->arguments.Get<Corvid::Network::ObjectArray>();
        // The list and its first item are checked before the index is read through the pointer on
        // the next line.
        ASSERT_TRUE(args != nullptr && !args->items.empty() && args->items[0].Get<int32_t>() != nullptr);
        phonePoints.push_back(battle.manager->GetStartPosition(*args->items[0].Get<int32_t>()));
        ASSERT_NE(phonePoints.back(), nullptr);
        // The intro gives the human a save point on its phone, as it does the bots on the server.
        const auto placed = [&](const MatchCalls::Sent& call)
        {
            // The recorded calls include other methods with other arguments, so each step of the
            // unpacking must end in false, not in a null access.
            const auto* array = call.arguments.Get<Corvid::Network::ObjectArray>();
            return call.method == "RpcSetPlayerSavePointClient" && array != nullptr && !array->items.empty() &&
                   array->items[0].Get<int32_t>() != nullptr &&
                   *array->items[0].Get<int32_t>() == human->ViewId();
        };
        EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), placed));
    }
    // Every phone has a start point of its own, and no bot stands on one of them.
    EXPECT_NE(phonePoints[0], phonePoints[1]);
    // Humans are skipped, as they may stand on their own points; every other playing character
    // must be more than 1 unit from each phone's point.
    for (PlayerBase* character : battle.roster->PlayingPlayerList())
    {
        if (std::find(humans.begin(), humans.end(), character) != humans.end())
            continue;
        for (const Engine::Transform* point : phonePoints)
            EXPECT_GT(Engine::Vector3::Distance(character->GetTransform()->Position(), point->Position()), 1.0f)
                << character->GetName() << " stands on a phone's start point";
    }

    for (auto& phone : phones)
    {
        // The peer is null if the link was never made. The link is closed first, then the phone's
        // object is destroyed within its own Run, where it was created.
        if (phone->peer.Client().GameServerPeer)
            phone->peer.Client().GameServerPeer->Disconnect();
        if (phone->object != nullptr)
            phone->peer.Run([&] { Engine::Object::DestroyImmediate(phone->object); });
    }
}

} // namespace
} // namespace Wobbly
