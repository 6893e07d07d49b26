/*
 * Runs the whole way from the boot scene to a placed character in one process. SetUp lays out a
 * content folder, a level table and recorded start-up links; the test then steps the road and the
 * fixture together through Play until each stage shows. Progress is read from three places: the
 * links' record, the server's view of the room, and the lines the client writes. Each stage is
 * awaited before the next message is sent, because the later ones need the phone's actor number.
 */
#include "apps/client/PhoneRoad.h"

#include <gtest/gtest.h>

#include "apps/client/Frontend.h"
#include "apps/common/BattleComponents.h"
#include "apps/common/BattleServices.h"
#include "engine/services/Input.h"
#include "engine/services/Internet.h"
#include "framework/hotfix/AppdomainManager.h"
#include "framework/hotfix/ScriptTypes.h"
#include "framework/startup/AppEntry.h"
#include "framework/startup/GameStart.h"
#include "framework/startup/StartupTestSupport.h"
#include "match/BattleClientTestSupport.h"
#include "match/GameMediator.h"

#include <filesystem>

namespace Wobbly
{
namespace
{

// The phone road in one process: the boot scene from the content folder, links that pass the version
// check, and the in-process battle-server peer on the first race level.
class PhoneRoadTest : public Testing::BattleClientFixture
{
protected:
    void SetUp() override
    {
        BattleClientFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so this one has to stop
        // by itself.
        if (HasFatalFailure())
            return;
        RegisterBattleComponents();
        LoadBattleTables();
        // The base fixture's world is released before the battle services are built.
        world.reset();
        simulation = std::make_unique<BattleServices>();
        // Without CORVID_SOURCE_DIR the content is looked for under the working directory.
        // copy_file throws when a source is missing or the target already exists, so a wrong
        // directory ends the test here.
        const std::filesystem::path content =
            std::filesystem::path(std::getenv("CORVID_SOURCE_DIR") ? std::getenv("CORVID_SOURCE_DIR") : ".") / "content";
        // The boot and battle scenes, the level and the start-up files, as the build ships them.
        for (const char* scene : {"Boot.json", "Battle.json", "level_1_art.json"})
            std::filesystem::copy_file(content / "scenes" / scene, folder.Path() / "scenes" / scene);
        for (const char* file : {"app_config.bytes", "version.bytes"})
            std::filesystem::copy_file(content / file, folder.Path() / file);
        config().relaxConfig.relaxLevels = {RelaxLevel(1, "level_1_art", 20, 10, false)};
        Engine::Internet::SetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        links = std::make_unique<FrameWork::Testing::RecordingStartupLinks>();
        // The gate address in this answer is the one the test later expects from GateHost() and in
        // the "StartUp" record.
        links->answer = FrameWork::Testing::ReplyOf(0, {"wss://gate.invalid/ws"});
    }
    void TearDown() override
    {
        // The client's lines are printed only for a failed test, where they show how far the run
        // came.
        if (HasFailure())
            for (const std::string& line : lines)
                std::cerr << "  line: " << line << "\n";
        // The road goes first, while the simulation, the input and the links are still there; the
        // links outlast the base TearDown.
        road.reset();
        simulation.reset();
        GameMediator::Reset();
        Engine::Input::Reset();
        BattleClientFixture::TearDown();
        links.reset();
        FrameWork::ScriptTypes::Unregister(ClientFrontend::kFullName);
        FrameWork::AppEntry::Reset();
    }

    // The condition is tested before each step and once more after the loop, so one that turns
    // true on the last step still counts, and one that is already true costs no step. The road's
    // frame comes before Pump, as PhoneRoad::Frame asks.
    template <class F> bool Play(F condition, int limit = 3000)
    {
        for (int i = 0; i < limit && !condition(); ++i)
        {
            road->Frame();
            Pump();
        }
        return condition();
    }
    bool HasPrefix(const std::string& prefix) const
    {
        // rfind with position 0 can match only at the start of the line.
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }

    std::unique_ptr<FrameWork::Testing::RecordingStartupLinks> links;
    std::unique_ptr<BattleServices> simulation;
    std::unique_ptr<PhoneRoad> road;
    std::vector<std::string> lines;
};

TEST_F(PhoneRoadTest, TheShellHandsOverAndTheFrontEndEntersTheBattle)
{
    PublishMatch(true);
    // The phone has not joined yet, so the call is buffered for those who enter the room later.
    SendToPhones("RpcReadyToLoadGameScene", {}, Corvid::Network::RpcTarget::OthersBuffered);
    HeadlessBattle::Options options;
    options.name = "1001";
    options.address = "127.0.0.1";
    options.port = config().port;
    road = std::make_unique<PhoneRoad>(options, [this](const std::string& line) { lines.push_back(line); });
    ASSERT_TRUE(road->Start());
    ASSERT_TRUE(Play([&] { return road->Shell()->HandedOver(); })) << road->Error();
    EXPECT_EQ(links->GateHost(), "wss://gate.invalid/ws");
    EXPECT_EQ(links->Count("StartUp wss://gate.invalid/ws"), 1);
    ASSERT_TRUE(Play([&] { return road->Battle() != nullptr && PhoneActor() > 0; })) << "the front end enters the room";
    EXPECT_EQ(AppConfig::Instance()->Config().machine_ip, "127.0.0.1");
    // The actor number is known to the client first; the start position is sent only once the
    // server sees that actor too.
    ASSERT_TRUE(Play([&] { return ServerSees(PhoneActor()); }));
    // Index 3 comes back in the awaited line as "start=3".
    SendTo(PhoneActor(), "RpcSyncStartPositionIndex", MatchCalls::Args(3));
    ASSERT_TRUE(Play([&] { return HasPrefix("client 1001: level loaded level_1_art"); }));
    ASSERT_TRUE(Play([&] { return HasPrefix("client 1001: character placed start=3"); }));
    EXPECT_TRUE(road->Error().empty());

    // Destroying the shell has to shut the links down exactly once and leave the front end's log
    // entry.
    Engine::Object::DestroyImmediate(road->Shell()->GetSceneObject());
    EXPECT_EQ(links->Count("Destroy"), 1);
    EXPECT_TRUE(log.Contains(Engine::LogKind::Log, "front end: the shell is gone"));
}

} // namespace
} // namespace Wobbly
