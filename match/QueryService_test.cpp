#include "match/QueryService.h"

#include "match/MatchTestSupport.h"

#include <arpa/inet.h>
#include <chrono>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace Wobbly
{
namespace
{
// A client socket on loopback; receives block (the service always answers what these tests expect).
class Client
{
public:
    explicit Client(uint16_t port)
    {
        _fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        _server.sin_family = AF_INET;
        _server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        _server.sin_port = htons(port);
    }
    ~Client() { ::close(_fd); }
    void Send(const std::string& bytes)
    {
        ::sendto(_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&_server),
                 sizeof _server);
    }
    std::string Receive()
    {
        char buffer[2048];
        const ssize_t n = ::recv(_fd, buffer, sizeof buffer, 0);
        return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
    }

private:
    int _fd = -1;
    sockaddr_in _server{};
};

const std::string kRequest = std::string("\xFF\xFF\xFF\xFFTSource Engine Query", 24) + std::string(1, '\0');

TEST(QueryService, ChallengeThenTheInfoOfThePublishedSnapshot)
{
    Engine::Log::SetEchoToStderr(false);
    QueryService service;
    ASSERT_TRUE(service.Start(0));
    ASSERT_NE(service.Port(), 0);
    EXPECT_TRUE(service.Start(0)); // a second start does nothing
    service.Publish({"Wobbly", "level_2_art", 12, 40});

    Client client(service.Port());
    client.Send("");         // not an info request: no reply
    client.Send("\xFF\xFF"); // nor this
    client.Send(kRequest);
    const std::string challengeReply = client.Receive();
    ASSERT_EQ(challengeReply.size(), 9u);
    EXPECT_EQ(challengeReply.substr(0, 5), "\xFF\xFF\xFF\xFF\x41");
    EXPECT_EQ(service.RequestsDropped(), 2u);

    client.Send(kRequest + challengeReply.substr(5));
    const std::string info = client.Receive();
    ASSERT_GT(info.size(), 6u);
    EXPECT_EQ(info.substr(0, 6), std::string("\xFF\xFF\xFF\xFF\x49\x02", 6));
    EXPECT_EQ(info.substr(6, 19), std::string("Wobbly\0level_2_art\0", 19));
    const size_t counts = 6 + 19 + 2 + 2;
    EXPECT_EQ(static_cast<uint8_t>(info[counts]), 12);
    EXPECT_EQ(static_cast<uint8_t>(info[counts + 1]), 40);

    // A wrong challenge gets a fresh challenge, not the info.
    client.Send(kRequest + std::string("\x01\x02\x03\x04", 4));
    EXPECT_EQ(client.Receive().size(), 9u);
    service.Stop();
    EXPECT_FALSE(service.IsOpen());
}

TEST(QueryService, RepliesToOneSourceStopAtTheRate)
{
    Engine::Log::SetEchoToStderr(false);
    QueryService service;
    ASSERT_TRUE(service.Start(0));
    Client client(service.Port());
    for (int i = 0; i < 20; ++i)
        client.Send(kRequest);
    client.Send(std::string("stop")); // processed after the twenty
    // Wait until the service has seen everything: the marker is dropped last.
    for (int i = 0; i < 5000 && service.RequestsDropped() + service.RepliesSent() < 21; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(service.RequestsDropped() + service.RepliesSent(), 21u);
    EXPECT_LE(service.RepliesSent(), static_cast<uint64_t>(QueryRateLimiter::kBurst + 1));
    service.Stop();
}

TEST(QueryService, ABusyPortIsReported)
{
    Testing::LogRecorder errors(Engine::LogKind::Error);
    QueryService first;
    ASSERT_TRUE(first.Start(0));
    QueryService second;
    EXPECT_FALSE(second.Start(first.Port()));
    EXPECT_FALSE(second.IsOpen());
    EXPECT_EQ(errors.Lines().size(), 1u);
}

} // namespace
} // namespace Wobbly
