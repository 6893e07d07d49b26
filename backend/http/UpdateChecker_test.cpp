#include "backend/http/UpdateChecker.h"

#include "backend/gateway/SDKConfig.h"
#include "backend/http/HttpClient.h"
#include "backend/http/HttpTestSupport.h"
#include "backend/http/HttpTransport.h"
#include "engine/loop/EngineTest.h"
#include "engine/loop/LogCapture.h"
#include "tests/backend/TestBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>

namespace FrameworkHotfix
{
namespace
{
using Corvid::Testing::TestBackend;
const std::string Path = "/access/versioncheck";

std::string Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '%' && i + 2 < text.size())
        {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
        else
        {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

// The fields of a URL-encoded form, in order.
std::vector<std::pair<std::string, std::string>> Fields(const std::string& body)
{
    std::vector<std::pair<std::string, std::string>> fields;
    size_t start = 0;
    while (start <= body.size())
    {
        const size_t end = std::min(body.find('&', start), body.size());
        const std::string pair = body.substr(start, end - start);
        const size_t equals = pair.find('=');
        fields.emplace_back(Unescape(pair.substr(0, equals)),
                            equals == std::string::npos ? "" : Unescape(pair.substr(equals + 1)));
        start = end + 1;
    }
    return fields;
}

class UpdateCheckerTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(backend.StartTrusted());
        auto& config = HalberdTransport::SDKConfig::Instance();
        config.ResetForTests();
        backend.UseAsBackendHost();
        config.SetDeployEnv(Framework::EDeployEnv::preview);
        checker = Engine::SceneObject::Create("Start")->AddComponent<UpdateChecker>();
        checker->VersioncheckResult = [this](const std::optional<std::string>& text)
        { results.push_back(text); };
    }
    void TearDown() override
    {
        backend.Stop();
        HalberdTransport::SDKConfig::Instance().ResetForTests();
        EngineTest::TearDown();
    }

    template <class P> bool RunUntil(P done, double limitSeconds)
    {
        return Testing::RunHttpFramesUntil(done, limitSeconds);
    }

    Testing::HttpTestServer backend;
    UpdateChecker* checker = nullptr;
    std::vector<std::optional<std::string>> results;
};

TEST_F(UpdateCheckerTest, TheFormCarriesPlatformEnvironmentAndVersionAndTheReplyTextComesBack)
{
    Engine::Application::SetPlatform(Engine::RuntimePlatform::Android);
    const std::string reply =
        R"({"StatusCode":0,"GateList":[{"GateName":"g","GateUrl":"wss://127.0.0.1:1/gate"}]})";
    backend.SetHandler(Path,
                       [&reply](const TestBackend::Recorded&) {
                           return TestBackend::Reply{200, "application/json", reply};
                       });
    EXPECT_EQ(UpdateChecker::Instance(), checker);
    checker->CheckForUpdate("34", "1.2");
    ASSERT_TRUE(RunUntil([&] { return !results.empty(); }, 20.0));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], reply);
    const auto requests = backend.Requests(Path);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].headers.at("content-type"), "application/x-www-form-urlencoded");
    const std::vector<std::pair<std::string, std::string>> expected{
        {"platform", "android"}, {"deploy_env", "preview"}, {"channel", ""},
        {"sub_channel", ""},     {"client_major", "1.2"},   {"client_minor", "34"}};
    EXPECT_EQ(Fields(requests[0].body), expected);
}

TEST_F(UpdateCheckerTest, TheTestBackendsOwnAnswerCarriesItsStatusAndGates)
{
    backend.scenario.versionStatusCode = 1;
    backend.scenario.gateUrls = {"wss://127.0.0.1:9/gate"};
    checker->CheckForUpdate("34", "1.2");
    ASSERT_TRUE(RunUntil([&] { return !results.empty(); }, 20.0));
    ASSERT_TRUE(results[0].has_value());
    const nlohmann::json reply = nlohmann::json::parse(*results[0]);
    EXPECT_EQ(reply["StatusCode"], 1);
    EXPECT_EQ(reply["GateList"][0]["GateUrl"], "wss://127.0.0.1:9/gate");
    EXPECT_EQ(reply["UpdateUrl"], backend.scenario.updateUrl);
}

// Tries of 1 s instead of the product's 10 s, so that the silence costs 3 s of wall time.
TEST_F(UpdateCheckerTest, ASilentEndpointGetsThreeRequestsAndTheCallbackNoText)
{
    EXPECT_EQ(checker->tryTimeoutSeconds, 10);
    checker->tryTimeoutSeconds = 1;
    backend.SetFault(Path, TestBackend::Fault::Silence);
    Testing::RequestTimes started(backend, Path);
    checker->CheckForUpdate("34", "1.2");
    ASSERT_TRUE(RunUntil(
        [&]
        {
            started.Observe();
            return !results.empty();
        },
        30.0));
    EXPECT_EQ(results, std::vector<std::optional<std::string>>{std::nullopt});
    const auto requests = backend.Requests(Path);
    ASSERT_EQ(requests.size(), 3u);
    ASSERT_EQ(started.Times().size(), 3u);
    for (size_t i = 1; i < requests.size(); ++i)
    {
        const double pause = started.Times()[i] - started.Times()[i - 1];
        EXPECT_GE(pause, HttpClient::RetryPause - Testing::IdleFrameSeconds) << "1 s between tries";
        EXPECT_LE(pause, HttpClient::RetryPause + 3 * Testing::IdleFrameSeconds);
        const double timeout = std::chrono::duration<double>(requests[i].at - requests[i - 1].at).count();
        EXPECT_GE(timeout, 0.9) << "a try lasts its time-out";
        EXPECT_LT(timeout, 8.0) << "the checker's time-out, not the transport's default";
    }
}

TEST(UpdateCheckerNamesTest, PlatformNames)
{
    using Engine::RuntimePlatform;
    const std::pair<int32_t, const char*> cases[] = {{0, "mac"},      {1, "mac"},     {8, "ios"},
                                                     {11, "android"}, {2, "windows"}, {7, "windows"},
                                                     {13, "windows"}, {40, "windows"}};
    for (const auto& [number, name] : cases)
        EXPECT_STREQ(UpdateChecker::PlatformName(static_cast<RuntimePlatform>(number)), name) << number;
}

class FakeDownloads final : public IAssetDownloads
{
public:
    struct Op final : Operation
    {
        bool done = false;
        float percent = 0.0f;
        std::optional<int64_t> size;
        bool IsDone() const override { return done; }
        float PercentComplete() const override { return percent; }
        std::optional<int64_t> Size() const override { return size; }
    };
    std::shared_ptr<Op> sizeQuery = std::make_shared<Op>();
    std::shared_ptr<Op> download = std::make_shared<Op>();
    std::vector<std::string> labels;
    int released = 0;
    std::function<std::string(const std::string&)> transform;

    std::shared_ptr<Operation> GetDownloadSize(const std::string& label) override
    {
        labels.push_back(label);
        return sizeQuery;
    }
    std::shared_ptr<Operation> DownloadDependencies(const std::string& label) override
    {
        labels.push_back(label);
        return download;
    }
    void Release(const std::shared_ptr<Operation>&) override { ++released; }
    void SetAddressTransform(std::function<std::string(const std::string&)> t) override
    {
        transform = std::move(t);
    }
};

class UpdateCheckerDownloadsTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        checker = Engine::SceneObject::Create("Start")->AddComponent<UpdateChecker>();
        checker->SetAssetDownloads(downloads);
    }
    std::shared_ptr<FakeDownloads> downloads = std::make_shared<FakeDownloads>();
    UpdateChecker* checker = nullptr;
};

TEST_F(UpdateCheckerDownloadsTest, PendingSizesReadAsBytesOrWholeMegabytes)
{
    const std::pair<int64_t, const char*> cases[] = {
        {999, "999B"}, {3 * 1048576 + 5, "3M"}, {1048575, "1048575B"}, {0, "0B"}};
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(UpdateChecker::FormatSize(bytes), text);
    std::vector<std::string> reported;
    checker->ReportDownloadSize([&reported](const std::string& size) { reported.push_back(size); });
    Frames(3);
    EXPECT_TRUE(reported.empty());
    downloads->sizeQuery->size = 999;
    downloads->sizeQuery->done = true;
    Frames(2);
    EXPECT_EQ(reported, std::vector<std::string>{"999B"});
    EXPECT_EQ(downloads->released, 1);
    EXPECT_EQ(downloads->labels, std::vector<std::string>{"download"});
}

TEST_F(UpdateCheckerDownloadsTest, DownloadReportsProgressEveryFifthOfASecondThenOneAndCompletes)
{
    std::vector<float> progress;
    bool done = false;
    checker->DownloadWithProgress([&progress](float p) { progress.push_back(p); }, [&done] { done = true; });
    downloads->download->percent = 0.25f;
    Frames(12, 0.05f); // 0.6 s
    downloads->download->percent = 0.5f;
    downloads->download->done = true;
    Frames(6, 0.05f);
    ASSERT_GE(progress.size(), 3u);
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_TRUE(done);
    EXPECT_EQ(downloads->released, 1);
    EXPECT_LE(progress.size(), 6u);
}

TEST_F(UpdateCheckerDownloadsTest, TheAddressRewriteIsOffOutsideDevelopmentBuilds)
{
    EXPECT_FALSE(UpdateChecker::UseTestUrl());
    checker->InstallAddressTransform();
    ASSERT_TRUE(downloads->transform);
    const std::string address = UpdateChecker::ProductionUrl() + "bundles/level_1.bundle";
    EXPECT_EQ(downloads->transform(address), address);
}

} // namespace
} // namespace FrameworkHotfix
