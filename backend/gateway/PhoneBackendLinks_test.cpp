/*
 * Runs the phone's links against a local HTTP backend and real engine frames, checking what
 * reaches SDKConfig, the WebSocket client, the transport manager and the shell's result handler.
 * The handler set in SetUp appends to results, with nullopt for a failed check, and tests wait for
 * it by running frames in RunUntil. Configuration, key, CA file and quitting flag belong to the
 * process, so SetUp and TearDown reset them around each test.
 */
#include "backend/gateway/PhoneBackendLinks.h"

#include "backend/gateway/GatewayTestSupport.h"
#include "backend/gateway/SDKConfig.h"
#include "backend/gateway/TransportManager.h"
#include "backend/http/HttpTestSupport.h"
#include "backend/http/HttpTransport.h"
#include "backend/http/UpdateChecker.h"
#include "engine/loop/EngineTest.h"
#include "engine/loop/LogCapture.h"
#include "tests/backend/TestBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

namespace HalberdTransport
{
namespace
{
using Corvid::Testing::TestBackend;
using Clock = std::chrono::steady_clock;
const std::string Path = "/access/versioncheck";

class PhoneBackendLinksTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(backend.StartTrusted());
        SDKConfig::Instance().ResetForTests();
        ASSERT_TRUE(ChannelEntity::SetEncrptKey(Testing::TestKey));
        TransportManager::ResetQuittingForTests();
        links = std::make_unique<PhoneBackendLinks>();
        links->Install();
        // The body is copied because the pointer is just lent for the call.
        links->SetVersionCheckResult(
            [this](const std::string* body) { results.push_back(body ? std::optional(*body) : std::nullopt); });
    }
    void TearDown() override
    {
        // The links go first, while the engine is still up, because their destructor looks for the
        // UpdateChecker.
        links.reset();
        backend.Stop();
        SDKConfig::Instance().ResetForTests();
        WebSocketClient::SetCaFile("");
        EngineTest::TearDown();
        TransportManager::ResetQuittingForTests();
    }

    void UseTestBackend() { backend.UseAsBackendHost(); }
    void AddChecker() { Engine::SceneObject::Create("GameStart")->AddComponent<FrameworkHotfix::UpdateChecker>(); }

    // Runs frames with the real elapsed time until the condition holds, and returns false once the
    // limit has passed. The condition is tested first, so one that already holds runs no frame.
    template <class P> bool RunUntil(P done, double limitSeconds)
    {
        const Clock::time_point start = Clock::now();
        Clock::time_point last = start;
        while (!done())
        {
            if (std::chrono::duration<double>(Clock::now() - start).count() > limitSeconds)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const Clock::time_point now = Clock::now();
            Engine::Runtime::Get().Frame(std::chrono::duration<float>(now - last).count());
            last = now;
        }
        return true;
    }

    FrameworkHotfix::Testing::HttpTestServer backend;
    std::unique_ptr<PhoneBackendLinks> links;
    std::vector<std::optional<std::string>> results;
};

TEST_F(PhoneBackendLinksTest, InstallMakesThemTheLinksInUseUntilTheyGo)
{
    EXPECT_EQ(&FrameWork::BackendLinks::Get(), links.get());
    UseTestBackend();
    AddChecker();
    links->CheckForUpdate("34", "1.2");
    // Shows that the callback was there, so that finding it gone after the reset means something.
    ASSERT_TRUE(FrameworkHotfix::UpdateChecker::Instance()->VersioncheckResult);
    links.reset();
    // Setting null links makes Get() answer with the absent ones, so callers still have an object.
    EXPECT_NE(dynamic_cast<FrameWork::AbsentBackendLinks*>(&FrameWork::BackendLinks::Get()), nullptr);
    EXPECT_FALSE(FrameworkHotfix::UpdateChecker::Instance()->VersioncheckResult) << "no reply reaches links that are gone";
    // The request must really have reached the backend; otherwise the empty results below would
    // prove nothing.
    ASSERT_TRUE(RunUntil([&] { return backend.Count(Path) == 1; }, 20.0));
    // The condition cannot become true, so this just runs frames for half a second and its false
    // result is ignored.
    RunUntil([] { return false; }, 0.5); // time for the reply to arrive
    EXPECT_TRUE(results.empty());
}

TEST_F(PhoneBackendLinksTest, EachReachabilityMapsToTheSameMeaning)
{
    struct Case
    {
        Engine::NetworkReachability engine;
        NetworkReachability gateway;
    };
    for (const Case& c : {Case{Engine::NetworkReachability::NotReachable, NetworkReachability::NotReachable},
                          Case{Engine::NetworkReachability::ReachableViaCarrierDataNetwork,
                               NetworkReachability::ReachableViaCarrierDataNetwork},
                          Case{Engine::NetworkReachability::ReachableViaLocalAreaNetwork,
                               NetworkReachability::ReachableViaLocalAreaNetwork}})
        EXPECT_EQ(PhoneBackendLinks::ReachabilityOf(c.engine), c.gateway) << static_cast<int>(c.engine);
}

TEST_F(PhoneBackendLinksTest, DeployEnvironmentAndGateHostReachTheGatewayConfiguration)
{
    struct Case
    {
        Framework::EDeployEnv env;
        std::string gate;
        bool accepted;
    };
    // The last address has no scheme: "gate.test" is read in its place and refused.
    for (const Case& c : {Case{Framework::EDeployEnv::preview, "wss://gate.test:8443/gate", true},
                          Case{Framework::EDeployEnv::production_cn, "ws://gate.test/gate", false},
                          Case{Framework::EDeployEnv::staging, "gate.test:443", false}})
    {
        // A refused host changes nothing, so a host accepted in the case before would still be
        // there without a reset and new links.
        SDKConfig::Instance().ResetForTests();
        links.reset();
        links = std::make_unique<PhoneBackendLinks>();
        links->Install();
        links->SetDeployEnv(c.env);
        EXPECT_EQ(SDKConfig::Instance().DeployEnv(), c.env);
        EXPECT_EQ(links->DeployEnv(), c.env);
        links->SetGateHost(c.gate);
        // A refusal looks different on the two sides: SDKConfig has no value, while the links give
        // an empty string.
        EXPECT_EQ(SDKConfig::Instance().Host(), c.accepted ? std::optional(c.gate) : std::nullopt) << c.gate;
        EXPECT_EQ(links->GateHost(), c.accepted ? c.gate : "") << c.gate;
    }
}

TEST_F(PhoneBackendLinksTest, TlsSetUpGivesTheGatewayClientTheHttpClientsAuthorities)
{
    // SetUpTls fills in just an empty path, so it has to be empty for this test to see the copy.
    WebSocketClient::SetCaFile("");
    links->SetUpTls();
    EXPECT_EQ(WebSocketClient::CaFile(), backend.CaFile());
}

TEST_F(PhoneBackendLinksTest, TheVersionCheckReplyReachesTheShellThroughTheUpdateChecker)
{
    UseTestBackend();
    links->SetDeployEnv(Framework::EDeployEnv::preview);
    backend.scenario.versionStatusCode = 1;
    // Just text for the reply to carry; this test does not start the gateway.
    backend.scenario.gateUrls = {"wss://127.0.0.1:1/gate"};
    AddChecker();
    links->CheckForUpdate("34", "1.2");
    ASSERT_TRUE(RunUntil([&] { return !results.empty(); }, 20.0));
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0].has_value());
    EXPECT_NE(results[0]->find("\"StatusCode\":1"), std::string::npos) << *results[0];
    EXPECT_NE(results[0]->find("wss://127.0.0.1:1/gate"), std::string::npos) << *results[0];
    // A good reply ends the check after a single request.
    EXPECT_EQ(backend.Count(Path), 1u);
}

// Every way to have no usable reply ends with the shell's result null: it fails, never passes.
TEST_F(PhoneBackendLinksTest, AVersionCheckWithoutAUsableReplyFails)
{
    struct Case
    {
        const char* name;
        bool checker;
        bool hosts;
        TestBackend::Fault fault;
        // Requests expected at the backend for one check: none where it fails before using the
        // network, three where the replies are bad and the request is repeated.
        size_t requests;
    };
    for (const Case& c : {Case{"no UpdateChecker", false, true, TestBackend::Fault::None, 0},
                          Case{"no backend hosts", true, false, TestBackend::Fault::None, 0},
                          Case{"an error page", true, true, TestBackend::Fault::Html500, 3},
                          Case{"a cut reply", true, true, TestBackend::Fault::CloseMidReply, 3}})
    {
        SCOPED_TRACE(c.name);
        results.clear();
        // Requests are counted across the whole test, so each case starts again from zero.
        backend.ClearRequests();
        backend.ClearFaults();
        // Comes before the hosts are set, since it would wipe them. In the case without hosts the
        // address keeps its default, which the links recognise as one that does not resolve.
        SDKConfig::Instance().ResetForTests();
        links->SetDeployEnv(Framework::EDeployEnv::preview);
        if (c.hosts)
            UseTestBackend();
        if (c.fault != TestBackend::Fault::None)
            backend.SetFault(Path, c.fault);
        if (c.checker)
            AddChecker();
        links->CheckForUpdate("34", "1.2");
        // The first two cases have reported by now, inside CheckForUpdate, so this returns at once
        // for them.
        ASSERT_TRUE(RunUntil([&] { return !results.empty(); }, 20.0));
        ASSERT_EQ(results.size(), 1u);
        EXPECT_FALSE(results[0].has_value());
        EXPECT_EQ(backend.Count(Path), c.requests);
        // Removed at the end of a case so that the next one starts without a checker and adds its
        // own if it wants one.
        if (FrameworkHotfix::UpdateChecker* checker = FrameworkHotfix::UpdateChecker::Instance())
            Engine::Object::DestroyImmediate(checker->GetSceneObject());
    }
}

TEST_F(PhoneBackendLinksTest, StartUpOpensTheTransportManagerOnTheGateHostAndDestroyClosesIt)
{
    // With no gate host, StartUp logs an error and starts nothing, and the Destroy after it must
    // cope with that. The real start follows on the same links.
    links->StartUp();
    links->Destroy();
    links->SetGateHost("wss://127.0.0.1:1/gate");
    links->StartUp();
    TransportManager* manager = TransportManager::Instance();
    ASSERT_NE(manager, nullptr);
    // No frame has run since StartUp, so running here does not mean that a connection was made.
    EXPECT_TRUE(manager->IsRunning());
    EXPECT_EQ(manager->Host(), "wss://127.0.0.1:1/gate");
    links->Destroy();
    // Reads the same pointer after Destroy: disposing stops the manager but leaves the object in
    // place.
    EXPECT_FALSE(manager->IsRunning());
}

} // namespace
} // namespace HalberdTransport
