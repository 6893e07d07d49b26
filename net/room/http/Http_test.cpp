/*
 * Tests the HTTP client, its URL escaping and the address helpers from outside. The HTTP tests
 * start a Python web server as a child process, send requests to it and run engine frames on the
 * test's own thread until the callbacks have stored their results. An Outcome holds what one
 * callback received, and Wait drives the frames that bring it. The last two tests need neither
 * server nor engine and walk tables of inputs and expected results.
 */
#include "net/room/http/Http.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/loop/EngineTest.h"
#include "net/room/client/AuthenticationValues.h"
#include "net/room/http/IpAddressUtils.h"
#include "net/room/transport/TestPorts.h"

namespace Corvid::Network::Testing
{
namespace
{

using Models::Json;

// The standard library's web server on loopback, running http_test_server.py.
class PythonWebServer
{
public:
    // Forks the server and blocks until it prints its first line, so a request sent after a true
    // `ready` comes after the server has spoken. When the pipe, the fork or the exec fails,
    // `ready` stays false and the destructor still works.
    PythonWebServer()
    {
        port = FreeTestPort(SOCK_STREAM);
        int out[2];
        if (::pipe(out) != 0)
        {
            return;
        }
        _pid = ::fork();
        if (_pid == 0)
        {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            // The script path below is relative, so the tests must run in the directory that
            // contains net/.
            const std::string portText = std::to_string(port);
            ::execl("/usr/bin/python3", "python3", "net/room/http/http_test_server.py", portText.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        // The parent has closed its copy of the write end by now; with it open, fgets would never
        // see the end of the stream if the child died silently.
        FILE* reader = ::fdopen(out[0], "r");
        char line[64] = {};
        ready = reader && std::fgets(line, sizeof line, reader) && std::string(line).rfind("READY", 0) == 0;
        if (reader)
        {
            std::fclose(reader);
        }
    }
    ~PythonWebServer()
    {
        // A pid of -1 means no child was made, and kill with -1 would signal every process this
        // user may signal. waitpid reaps the child so that no zombie stays behind.
        if (_pid > 0)
        {
            ::kill(_pid, SIGTERM);
            ::waitpid(_pid, nullptr, 0);
        }
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port); }

    std::uint16_t port = 0;
    bool ready = false;

private:
    pid_t _pid = -1;
};

class HttpTest : public Engine::EngineTest
{
protected:
    // Frames until the callback has run.
    template <class T> struct Outcome
    {
        bool called = false;
        std::optional<T> answer;
        std::optional<ClientException> error;
        // The lambda keeps a pointer to this Outcome, so the Outcome must stay in place until the
        // request has ended. Error and answer are stored separately, which lets a test check that
        // only one of them came.
        typename Http::Callback<T> Callback()
        {
            return [this](const ClientException* e, const T* a)
            {
                called = true;
                if (e)
                {
                    error = *e;
                }
                if (a)
                {
                    answer = *a;
                }
            };
        }
    };

    // Callbacks run inside Frame, so sleeping alone would never bring one. After 10 seconds it
    // gives up and returns false, which keeps a lost answer from hanging the test run.
    template <class T> static bool Wait(const Outcome<T>& outcome)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!outcome.called && std::chrono::steady_clock::now() < deadline)
        {
            Engine::Runtime::Get().Frame(0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return outcome.called;
    }
};

TEST_F(HttpTest, RequestsReachAWebServerAndItsAnswersComeBackOnTheMainThread)
{
    PythonWebServer server;
    ASSERT_TRUE(server.ready);
    Http http(server.Base());
    const std::thread::id mainThread = std::this_thread::get_id();

    // All five requests are started before the first wait, so they are under way together and each
    // must find its own callback.
    Outcome<Json> get;
    http.Get<Json>("/echo?x=1", get.Callback(), HttpParams{{"a", "x y"}, {"b", "\xc3\xa4&=+"}},
                   HttpParams{{"X-Test", "yes"}});
    Outcome<Json> post;
    http.Post<Json>("/echo", Models::JoinLobbyRequest{"g", "l", 2}, post.Callback());
    Outcome<Json> form;
    http.PostForm<Json>("/echo", HttpParams{{"k", "v w"}, {"z", "a+b&c=\xc3\xa4"}}, form.Callback());
    Outcome<Json> remove;
    http.Delete<Json>("/echo", Models::GetTicketRequest{"t1"}, remove.Callback());
    std::thread::id calledOn;
    Outcome<std::string> missing;
    // This callback is wrapped to note the thread it runs on before it passes the result on to
    // `missing`.
    http.Get<std::string>("/missing",
                          [&](const ClientException* e, const std::string* a)
                          {
                              calledOn = std::this_thread::get_id();
                              missing.Callback()(e, a);
                          });
    ASSERT_TRUE(Wait(get) && Wait(post) && Wait(form) && Wait(remove) && Wait(missing));

    ASSERT_TRUE(get.answer) << get.error->what();
    EXPECT_EQ((*get.answer)["method"], "GET");
    // The query in the URI and the added parameters arrive as one query, and the UTF-8 bytes c3 a4
    // come back as the single character U+00E4.
    EXPECT_EQ((*get.answer)["query"], Json::parse(R"({"x":["1"],"a":["x y"],"b":["\u00e4&=+"]})"));
    EXPECT_EQ((*get.answer)["test"], "yes");

    ASSERT_TRUE(post.answer);
    // The body is compared as text, so the member order and the absence of spaces count too.
    EXPECT_EQ((*post.answer)["body"], R"({"gameId":"g","name":"l","type":2})");
    EXPECT_EQ((*post.answer)["contentType"], "application/json");

    ASSERT_TRUE(form.answer);
    EXPECT_EQ((*form.answer)["form"], Json::parse(R"({"k":["v w"],"z":["a+b&c=\u00e4"]})"));

    ASSERT_TRUE(remove.answer);
    EXPECT_EQ((*remove.answer)["method"], "DELETE");
    EXPECT_EQ((*remove.answer)["body"], R"({"id":"t1"})");

    ASSERT_TRUE(missing.error);
    EXPECT_EQ(missing.error->StatusCode, 404);
    EXPECT_STREQ(missing.error->what(), "no such thing");
    EXPECT_EQ(calledOn, mainThread);
}

TEST_F(HttpTest, FailuresReachTheCallbackAsClientExceptions)
{
    PythonWebServer server;
    ASSERT_TRUE(server.ready);
    Http http(server.Base());
    // Half a second keeps the /silent case short, well inside Wait's 10 seconds.
    http.TimeoutSeconds = 0.5;
    struct Case
    {
        std::string uri;
        std::int32_t status;
        std::string message;
    };
    // Status 0 stands for no HTTP answer at all, while /garbage keeps its 200 because only the
    // decoding failed. The message needs to be only a part of what().
    const std::vector<Case> cases = {
        {"/silent", 0, "timed out"},
        {"/garbage", 200, "The answer does not decode"},
        {"/missing", 404, "no such thing"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.uri);
        Outcome<Models::StopMatchMakingResponse> outcome;
        http.Get<Models::StopMatchMakingResponse>(c.uri, outcome.Callback());
        ASSERT_TRUE(Wait(outcome));
        ASSERT_TRUE(outcome.error);
        EXPECT_FALSE(outcome.answer);
        EXPECT_EQ(outcome.error->StatusCode, c.status);
        EXPECT_NE(std::string(outcome.error->what()).find(c.message), std::string::npos)
            << outcome.error->what();
    }
    // A file URI must end in an error, even for a file that exists on the machine.
    Http other("file:///etc/");
    Outcome<std::string> file;
    other.Get<std::string>("passwd", file.Callback());
    ASSERT_TRUE(Wait(file));
    ASSERT_TRUE(file.error);
    EXPECT_FALSE(file.answer);
    EXPECT_THROW({ const Http http(std::nullopt); }, std::invalid_argument);
}

TEST_F(HttpTest, EscapingMatchesTheStandardFormDecoder)
{
    PythonWebServer server;
    ASSERT_TRUE(server.ready);
    // The texts cover reserved characters, multi-byte UTF-8, marks that escapers treat differently
    // and a text that already looks escaped.
    const std::vector<std::string> texts = {
        "plain", "a b", "a+b&c=d?e/f", "\xc3\xa4\xe2\x82\xac", "~-._!*'()", "%41", ""};
    Http http(server.Base());
    Outcome<std::string> quoted;
    http.Post<std::string>("/quote", Json(texts), quoted.Callback());
    ASSERT_TRUE(Wait(quoted));
    ASSERT_TRUE(quoted.answer);
    std::string mine;
    AuthenticationValues values;
    for (std::size_t i = 0; i < texts.size(); ++i)
    {
        mine += (i ? "\n" : "") + StringExtension::EscapeURL(texts[i]);
        values.AddAuthParameter(texts[i], texts[i]);
    }
    EXPECT_EQ(mine, *quoted.answer);
    // Splits the answer at newlines. The piece after the last newline is added behind the loop, so
    // two newlines give three lines.
    const auto lines = [&]
    {
        std::vector<std::string> out;
        std::size_t start = 0;
        for (std::size_t end; (end = quoted.answer->find('\n', start)) != std::string::npos; start = end + 1)
        {
            out.push_back(quoted.answer->substr(start, end - start));
        }
        out.push_back(quoted.answer->substr(start));
        return out;
    }();
    std::string expected;
    for (const std::string& line : lines)
    {
        // Each text was added as both name and value, so the server's line stands on both sides of
        // the equals sign.
        expected += (expected.empty() ? "" : "&") + line + "=" + line;
    }
    EXPECT_EQ(values.AuthGetParameters, expected);
    // ToString tells only that there are parameters, not what they are.
    EXPECT_EQ(values.ToString(), "AuthenticationValues = AuthType: None UserId:  GetParameters: yes");
}

TEST(StringExtension, AppendParams)
{
    struct Case
    {
        std::string uri;
        std::optional<HttpParams> params;
        std::string expected;
    };
    // No parameter list leaves the URI alone, while an empty list still adds the question mark. A
    // URI that already has a query is continued with an ampersand.
    const std::vector<Case> cases = {
        {"http://h/p", std::nullopt, "http://h/p"},
        {"http://h/p", HttpParams{}, "http://h/p?"},
        {"http://h/p?a=1", HttpParams{{"q", "x y"}}, "http://h/p?a=1&q=x%20y"},
        {"http://h/p", HttpParams{{"a", "1"}, {"b", "&"}}, "http://h/p?a=1&b=%26"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(StringExtension::AppendParams(c.uri, c.params), c.expected);
    }
}

TEST(IpAddressUtils, MayInSameSubnet)
{
    using U = IpAddressUtils;
    struct Case
    {
        const char* first;
        const char* second;
        bool same;
    };
    const std::vector<Case> cases = {
        {"10.1.2.3", "10.200.0.1", true},
        {"10.1.2.3", "11.1.2.3", false},
        {"192.168.1.5", "192.168.1.9", true},
        {"192.168.1.5", "193.168.1.5", false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(U::MayInSameSubnet(U::Parse(c.first), U::Parse(c.second)), c.same)
            << c.first << " " << c.second;
    }
    EXPECT_EQ(U::GetNetworkAddress(U::Parse("10.1.2.3"), U::ClassB), U::Parse("10.1.0.0"));
    // An IPv6 address has 16 bytes against the 4 of the mask, hence the exception.
    EXPECT_THROW(U::MayInSameSubnet(U::Parse("::1"), U::Parse("10.0.0.1")), std::invalid_argument);
    EXPECT_THROW(U::GetNetworkAddress(U::Parse("::1"), U::ClassA), std::invalid_argument);
    EXPECT_TRUE(U::IsIpLiteral("::1"));
    EXPECT_FALSE(U::IsIpLiteral("localhost"));
}

} // namespace
} // namespace Corvid::Network::Testing
