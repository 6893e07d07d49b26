#include "framework/config/startup/AppSettings.h"
#include "framework/sdk/AnalyticsManager.h"
#include "framework/sdk/CrashReportAgentVendor.h"
#include "framework/sdk/CrashReportManager.h"
#include "framework/sdk/KPConstant.h"
#include "framework/storage/LocalStorage.h"
#include "framework/util/IdGenerater.h"

#include "engine/assets/AssetStore.h"
#include "engine/loop/EngineTest.h"
#include "engine/loop/LogCapture.h"
#include "engine/services/Screen.h"
#include "engine/services/SystemInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace FrameWork;
using FrameWork::Analytics::AnalyticsAgent;
using FrameWork::Analytics::AnalyticsManager;

namespace
{

struct Sent
{
    std::string eventId;
    AnalyticsAgent::Parameters parameters;
    int overload = 0;
};

// Records what reaches the service.
class RecordingAnalyticsAgent : public AnalyticsAgent
{
public:
    static inline std::vector<RecordingAnalyticsAgent*> made;
    RecordingAnalyticsAgent() { made.push_back(this); }
    ~RecordingAnalyticsAgent() override { std::erase(made, this); }
    std::vector<Sent> sent;
    std::vector<std::string> userIds;
    int destroyed = 0;

protected:
    bool InitImpl() override { return true; }
    void DestroyImpl() override { ++destroyed; }
    void SetUserIdImpl(const std::string& id) override { userIds.push_back(id); }
    void LogEventImpl(const std::string& id) override { sent.push_back({id, {}, 1}); }
    void LogEventImpl(const std::string& id, const Parameters& p) override { sent.push_back({id, p, 2}); }
};

class NotAnAgent : public Reflectable
{
};

class AgentsTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        Engine::EngineTest::SetUp();
        LocalStorage::DeleteAll();
        ReflectUtility::Register<RecordingAnalyticsAgent>("Tests.RecordingAnalyticsAgent");
        ReflectUtility::Register<NotAnAgent>("Tests.NotAnAgent");
        Framework::Sdk::CrashReportAgentVendor::Register();
    }
    void TearDown() override
    {
        AnalyticsManager::Inst().Dispose();
        Framework::CrashReport::CrashReportManager::Inst().EnableCaptureExceptions(false);
        Framework::CrashReport::CrashReportManager::Inst().Destroy();
        Framework::Sdk::CrashReportAgentVendor::SetReporter(nullptr);
        Engine::SystemInfo::Reset();
        Engine::EngineTest::TearDown();
    }
    static SdkSettings::Analytics Entry(const char* name, const char* key)
    {
        SdkSettings::Analytics e;
        e.AgentName = name;
        e.AppKey = key;
        return e;
    }
};

TEST_F(AgentsTest, EventsChainAndFlushSendsTheLastOne)
{
    const std::vector<SdkSettings::Analytics> settings = {Entry("Tests.RecordingAnalyticsAgent", "k")};
    ASSERT_TRUE(AnalyticsManager::Inst().Init(&settings, "1.2.3"));
    ASSERT_EQ(RecordingAnalyticsAgent::made.size(), 1u);
    RecordingAnalyticsAgent* agent = RecordingAnalyticsAgent::made[0];
    EXPECT_EQ(agent->Version, "1.2.3");
    EXPECT_EQ(agent->userIds, std::vector<std::string>{Utils::IdGenerater::DeviceUniqueIdentifier()});

    Engine::LogCapture log;
    AnalyticsManager::Inst().LogEvent("a").AddParam("x", "1");
    AnalyticsManager::Inst().LogEvent("b").Flush();
    EXPECT_EQ(log.Lines(Engine::LogKind::Error),
              std::vector<std::string>{"AnalyticsAgent.LogEvent: EventId a has not Flushed"});
    ASSERT_EQ(agent->sent.size(), 1u);
    EXPECT_EQ(agent->sent[0].eventId, "b");
    EXPECT_EQ(agent->sent[0].overload, 1) << "no parameters: the one-argument form";

    AnalyticsManager::Inst().LogEvent("c").AddParam("OnOff", "1").AddParam("OnOff", "2").Flush();
    ASSERT_EQ(agent->sent.size(), 2u);
    EXPECT_EQ(agent->sent[1].overload, 2);
    EXPECT_EQ(agent->sent[1].parameters, (AnalyticsAgent::Parameters{{"OnOff", "1"}}))
        << "the first value kept";
    EXPECT_TRUE(log.Contains(Engine::LogKind::Error, "OnOff"));

    AnalyticsManager::Inst().Flush();
    EXPECT_TRUE(log.Contains(Engine::LogKind::Error, "AnalyticsAgent.Flush: EventId ie empty"));
    EXPECT_EQ(agent->sent.size(), 2u);

    AnalyticsManager::Inst().Dispose();
    AnalyticsManager::Inst().LogEvent("d");
    EXPECT_TRUE(log.Contains(Engine::LogKind::Warning, "AnalyticsManager.LogEvent: Analytics not enabled"));
}

TEST_F(AgentsTest, EmptyUserIdBecomesUnknownOnce)
{
    const std::vector<SdkSettings::Analytics> settings = {Entry("Tests.RecordingAnalyticsAgent", "k")};
    ASSERT_TRUE(AnalyticsManager::Inst().Init(&settings, "1"));
    RecordingAnalyticsAgent* agent = RecordingAnalyticsAgent::made[0];
    agent->userIds.clear();
    AnalyticsManager::Inst().SetUserId("");
    AnalyticsManager::Inst().SetUserId("");
    EXPECT_EQ(agent->userIds, std::vector<std::string>{"Unknown"});
}

TEST_F(AgentsTest, InitStopsAtTheFirstBadEntryAndKeepsTheOnesBefore)
{
    struct Case
    {
        SdkSettings::Analytics bad;
        const char* logged;
    };
    const Case cases[] = {
        {Entry("Tests.RecordingAnalyticsAgent", ""),
         "AnalyticsAgent.Init: AppKey is Empty, AgentName: Tests.RecordingAnalyticsAgent"},
        {Entry("", "k"), "AnalyticsManager.CreateAgent: Empty AgentName"},
        {Entry("Tests.Missing", "k"), "Class Tests.Missing not exist"},
        {Entry("Tests.NotAnAgent", "k"), "Class NotAnAgent not derived from AnalyticsAgent"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.logged);
        Engine::LogCapture log;
        const std::vector<SdkSettings::Analytics> settings = {
            Entry("Tests.RecordingAnalyticsAgent", "k"), c.bad, Entry("Tests.RecordingAnalyticsAgent", "k")};
        EXPECT_FALSE(AnalyticsManager::Inst().Init(&settings, "1"));
        EXPECT_TRUE(log.Contains(Engine::LogKind::Error, c.logged));
        EXPECT_EQ(AnalyticsManager::Inst().Agents().size(), 1u);
        AnalyticsManager::Inst().Dispose();
    }
    Engine::LogCapture log;
    EXPECT_TRUE(AnalyticsManager::Inst().Init(nullptr, "1"));
    EXPECT_TRUE(log.ContainsAnyKind("AnalyticsManager: Empty Settings"));
}

TEST_F(AgentsTest, CreateDerivedInstanceNeedsANameAClassAndTheBase)
{
    Engine::LogCapture log;
    EXPECT_EQ(ReflectUtility::CreateDerivedInstance<AnalyticsAgent>(""), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogKind::Error, "Null derivedClassName"));
    EXPECT_EQ(ReflectUtility::CreateDerivedInstance<Framework::SdkAgent>("Tests.NotAnAgent"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogKind::Error, "Class NotAnAgent not derived from SdkAgent"));
    EXPECT_NE(
        ReflectUtility::CreateDerivedInstance<Framework::SdkAgent>("Framework.Sdk.CrashReportAgentVendor"),
        nullptr);
}

class RecordingReporter : public Framework::Sdk::ICrashReporter
{
public:
    std::vector<std::string> calls;
    std::function<const Framework::Sdk::Extras&()> extras;
    void SetDebug(bool) override { calls.push_back("SetDebug"); }
    void Configure(std::string_view channel, std::string_view version, std::string_view user,
                   int64_t) override
    {
        calls.push_back("Configure " + std::string(channel) + " " + std::string(version) + " " +
                        std::string(user));
    }
    void Init(std::string_view appId) override { calls.push_back("Init " + std::string(appId)); }
    void EnableExceptionHandler() override { calls.push_back("EnableExceptionHandler"); }
    void SetExtrasProvider(std::function<const Framework::Sdk::Extras&()> p) override
    {
        extras = std::move(p);
    }
    void Log(std::string_view) override {}
    void SetUserId(std::string_view id) override { calls.push_back("SetUserId " + std::string(id)); }
    void ReportException(std::string_view message, std::string_view) override
    {
        calls.push_back("Exception " + std::string(message));
    }
};

TEST_F(AgentsTest, CrashReportVendorStartsTheReporterAndReportsWhileCaptureIsOn)
{
    RecordingReporter reporter;
    Framework::Sdk::CrashReportAgentVendor::SetReporter(&reporter);
    Engine::DeviceFacts facts;
    facts.deviceModel = "Pixel";
    facts.systemMemorySize = 8192;
    Engine::SystemInfo::SetFacts(facts);
    Engine::Screen::SetResolution(1280, 720);

    SdkSettings::CrashReport entry;
    entry.AgentName = Framework::Sdk::CrashReportAgentVendor::kFullName;
    entry.AppId = "crash-app";
    entry.ChannelId = "store";
    std::vector<SdkSettings::CrashReport> settings = {entry};
    auto& manager = Framework::CrashReport::CrashReportManager::Inst();
    ASSERT_TRUE(manager.Init(&settings, "2.0.15"));
    ASSERT_EQ(manager.Agents().size(), 1u);
    EXPECT_EQ(reporter.calls[1], "Configure store 2.0.15 Unknown");
    EXPECT_EQ(reporter.calls[2], "Init crash-app");
    EXPECT_EQ(reporter.calls.back(), "SetUserId " + Utils::IdGenerater::DeviceUniqueIdentifier());

    ASSERT_TRUE(reporter.extras);
    const Framework::Sdk::Extras& extras = reporter.extras();
    EXPECT_EQ(extras.at("ScreenSolution"), "1280x720");
    EXPECT_EQ(extras.at("DeviceModel"), "Pixel");
    EXPECT_EQ(extras.at("SystemMemorySize"), "8192");
    EXPECT_EQ(extras.size(), 12u);
    Engine::Screen::SetResolution(640, 480);
    EXPECT_EQ(reporter.extras().at("ScreenSolution"), "1280x720") << "built once";

    Engine::Log::Exception("boom");
    manager.EnableCaptureExceptions(true);
    Engine::Log::Exception("bang");
    manager.EnableCaptureExceptions(false);
    Engine::Log::Exception("pop");
    std::vector<std::string> exceptions;
    for (const std::string& call : reporter.calls)
        if (call.starts_with("Exception"))
            exceptions.push_back(call);
    EXPECT_EQ(exceptions, std::vector<std::string>{"Exception bang"});

    Engine::LogCapture log;
    manager.Destroy();
    entry.AppId.clear();
    settings = {entry};
    EXPECT_FALSE(manager.Init(&settings, "1"));
    EXPECT_TRUE(log.Contains(
        Engine::LogKind::Error,
        "CrashReportAgent.Init: AppId is Empty, AgentName: Framework.Sdk.CrashReportAgentVendor"));
}

TEST_F(AgentsTest, SettingsAssetCarriesTheAgents)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("corvid_sdk_settings_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "app_settings.json")
        << R"({"IsDebug": true, "Sdk": {"AnalyticsSdks": [{"AgentName": "A", "AppKey": "k"}],
            "CrashReportSdks": [{"AgentName": "C", "AppId": "i", "ChannelId": "ch"}]}})";
    Engine::AssetStore store(folder.string());
    const auto app = store.LoadSettings<Framework::AppSettings>("app_settings");
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(app);
    ASSERT_EQ(app->Sdk.AnalyticsSdks.size(), 1u);
    EXPECT_EQ(app->Sdk.AnalyticsSdks[0].AppKey, "k");
    EXPECT_EQ(app->Sdk.CrashReportSdks[0].ChannelId, "ch");
    EXPECT_TRUE(app->Sdk.AndroidAppid.empty()) << "no built-in id";
    EXPECT_STREQ(KPConstant::ActionInfo[7][1], "s_casuallevelfinish");
}

} // namespace
