/*
 * Checks the addresses and version codes per deploy environment, and which gate addresses are
 * accepted. The tests share the process-wide SDKConfig instance, so the fixture puts it back to
 * its initial state before and after each of them and gives it fixed host names.
 */
#include "backend/gateway/SDKConfig.h"

#include "engine/loop/EngineTest.h"

#include <gtest/gtest.h>

namespace HalberdTransport
{
namespace
{
using Framework::EDeployEnv;

class SDKConfigTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        config.ResetForTests();
        // Must follow the reset, which loads the host names from the environment and would make
        // the expected URLs depend on the machine.
        config.SetBackendHosts("stage.example", "preview.example", "prod.example:8443");
    }
    void TearDown() override
    {
        config.ResetForTests();
        EngineTest::TearDown();
    }
    SDKConfig& config = SDKConfig::Instance();
};

TEST_F(SDKConfigTest, GateVersionCheckAndHostingCodeByEnvironment)
{
    const struct
    {
        // A plain integer, so that the table can also hold 3 and -1, which name no environment and
        // must give the staging row's results.
        int32_t env;
        const char* gate;
        const char* access;
        int32_t code;
    } cases[] = {
        {0, "wss://stage.example/gate", "https://preview.example/access/versioncheck", 1},
        {1, "wss://preview.example/gate", "https://preview.example/access/versioncheck", 2},
        {2, "wss://prod.example:8443/gate", "https://prod.example:8443/access/versioncheck", 4},
        {3, "wss://stage.example/gate", "https://preview.example/access/versioncheck", 1},
        {-1, "wss://stage.example/gate", "https://preview.example/access/versioncheck", 1},
    };
    for (const auto& c : cases)
    {
        config.SetDeployEnv(static_cast<EDeployEnv>(c.env));
        // The streamed value names the failing row.
        EXPECT_EQ(config.GetGateUrl(), c.gate) << c.env;
        EXPECT_EQ(config.GetAccessUrl(), c.access) << c.env;
        EXPECT_EQ(config.GetHostingVersionCode(), c.code) << c.env;
    }
}

TEST_F(SDKConfigTest, HostIsNoneUntilSetAndOnlyWssGatesAreTaken)
{
    EXPECT_FALSE(config.Host().has_value());
    EXPECT_FALSE(config.SetHostInfo("ws://gate.example/gate"));
    EXPECT_FALSE(config.SetHostInfo("gate.example:443"));
    EXPECT_FALSE(config.Host().has_value());
    EXPECT_TRUE(config.SetHostInfo("wss://gate.example/gate"));
    EXPECT_EQ(config.Host(), "wss://gate.example/gate");
    // A refusal after a success must keep the accepted address, not clear it.
    EXPECT_FALSE(config.SetHostInfo("ws://other.example/gate"));
    EXPECT_EQ(config.Host(), "wss://gate.example/gate");
}

} // namespace
} // namespace HalberdTransport
