// Headless room client: connects to a battle server's game port, joins the battle room and writes
// what it sees. With --authenticate on it then authenticates like a phone, with the session's user id,
// token and ticket when --uid is given (else as an unknown phone), and with --forge-basic-info on it
// afterwards writes a profile of its own making. SIGUSR1 leaves the room; SIGINT or SIGTERM disconnects
// and ends the process.
//
//   client --address 127.0.0.1 --port 4296 [--user 1001] [--seconds 60]
//          [--authenticate on [--uid 10001 --token T --ticket K] [--forge-basic-info on]]
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "apps/client/AuthClient.h"
#include "apps/client/RoomWatcher.h"
#include "engine/loop/Runtime.h"
#include "engine/services/Log.h"
#include "match/GameMediator.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/room/client/NetworkHandler.h"
#include "net/room/client/NetworkingClient.h"

namespace
{

std::atomic<bool> stopRequested{false};
std::atomic<bool> leaveRequested{false};

void OnStop(int)
{
    stopRequested = true;
}

void OnLeave(int)
{
    leaveRequested = true;
}

struct Options
{
    std::string address = "127.0.0.1";
    int port = 4296;
    std::string user;
    int seconds = 60;
    bool authenticate = false;
    bool forge = false;
    std::string uid;
    std::string token;
    std::string ticket;
};

bool On(const std::string& value, bool& flag)
{
    flag = value == "on";
    return flag || value == "off";
}

bool Parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--address")
            options.address = value;
        else if (name == "--port")
            options.port = std::atoi(value.c_str());
        else if (name == "--user")
            options.user = value;
        else if (name == "--seconds")
            options.seconds = std::atoi(value.c_str());
        else if (name == "--authenticate" && On(value, options.authenticate))
            continue;
        else if (name == "--forge-basic-info" && On(value, options.forge))
            continue;
        else if (name == "--uid")
            options.uid = value;
        else if (name == "--token")
            options.token = value;
        else if (name == "--ticket")
            options.ticket = value;
        else
            return false;
    }
    return options.port > 0 && options.port < 65536 && options.seconds > 0;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace Corvid::Network;
    Options options;
    if ((argc - 1) % 2 != 0 || !Parse(argc, argv, options))
    {
        std::fprintf(stderr,
                     "usage: client --address IP --port PORT [--user ID] [--seconds N] [--authenticate on "
                     "[--uid UID --token T --ticket K] [--forge-basic-info on]]\n");
        return 2;
    }
    if (!options.uid.empty())
    {
        Wobbly::GameMediator::SetUserId(std::strtoull(options.uid.c_str(), nullptr, 10));
        Wobbly::GameMediator::SetUserToken(options.token);
        Wobbly::GameMediator::SetTicketId(options.ticket);
        Wobbly::GameMediator::SetIsInit(true);
    }
    if (options.user.empty())
    {
        options.user =
            "local" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 100000);
    }
    std::signal(SIGTERM, OnStop);
    std::signal(SIGINT, OnStop);
    std::signal(SIGUSR1, OnLeave);

    // The facade's room client, so that networked components (the authenticator) share it.
    NetworkBehaviorAdapter::RuntimeType = Wobbly::RuntimeType::client;
    NetworkHandler* driver = NetworkHandler::Instance();
    CorvidNetwork::StaticReset();
    NetworkingClient& client = *CorvidNetwork::NetworkingClient();
    driver->SetClient(&client);
    RoomWatcher watcher(client);
    watcher.Attach();
    std::unique_ptr<AuthClient> authentication;
    if (options.authenticate)
        authentication = std::make_unique<AuthClient>(options.forge);

    // The phone's entry: join the battle room, never create it.
    client.ServerMode = ServerMode::Client;
    client.lastJoinType = JoinType::JoinRoom;
    EnterRoomParams& entry = client.enterRoomParamsCache;
    entry.SetRoomName("WobblyRoom");
    entry.SetUserId(options.user);
    entry.JoinMode = JoinMode::Default;
    entry.RoomOptions.GameId = "wobbly";
    entry.RoomOptions.MaxPlayers = 60;
    Utilities::Hashtable playerProperties;
    playerProperties.Set(Value("playerMode"), Value("client"));
    entry.PlayerProperties = playerProperties;
    RoomWatcher::Line("connecting " + options.address + ":" + std::to_string(options.port) +
                      " user=" + options.user);
    client.Connect(options.address, options.port, ServerConnection::HostGameServer);

    Engine::Runtime& runtime = Engine::Runtime::Get();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.seconds);
    auto last = std::chrono::steady_clock::now();
    bool leaving = false;
    int exitCode = 0;
    while (!stopRequested)
    {
        const auto now = std::chrono::steady_clock::now();
        runtime.Frame(std::chrono::duration<float>(now - last).count());
        last = now;
        if (authentication)
            authentication->Frame(client.InRoom());
        if (leaveRequested && !leaving && client.InRoom())
        {
            leaving = true;
            RoomWatcher::Line("leaving");
            client.OpLeaveRoom(false);
        }
        const ClientState state = client.State();
        if (state == ClientState::Disconnected ||
            (state == ClientState::DisconnectingFromHostGameServer && watcher.left))
        {
            break;
        }
        if (now > deadline)
        {
            RoomWatcher::Line("time limit");
            exitCode = 1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (client.State() != ClientState::Disconnected)
    {
        client.Disconnect(DisconnectCause::DisconnectByClientLogic);
    }
    // Lets the link's last reports reach the main thread before the client goes.
    for (int i = 0; i < 20; ++i)
    {
        runtime.Frame(0.005f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    RoomWatcher::Line("done");
    authentication.reset();
    driver->SetClient(nullptr);
    return exitCode;
}
