// Test server of the room end-to-end test: the battle server's network road without the match.
// Runs the engine loop with the network driver in server mode: the embedded game server starts
// with its in-memory listener, the own room client creates "WobblyRoom", and the game port opens
// only once that join is answered. Then it leaves one custom event in the room's cache for late
// joiners. Writes what it sees as "ROOM ..." lines; SIGTERM ends it.
//
//   e2e_room_server --port PORT [--seconds N]
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "apps/client/RoomWatcher.h"
#include "engine/loop/Runtime.h"
#include "net/room/client/NetworkHandler.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/server/host/ReliableUdpListener.h"

namespace
{
std::atomic<bool> stopRequested{false};
void OnStop(int)
{
    stopRequested = true;
}
} // namespace

int main(int argc, char** argv)
{
    using namespace Corvid::Network;
    int port = 0;
    int seconds = 60;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string name = argv[i];
        if (name == "--port")
            port = std::atoi(argv[i + 1]);
        else if (name == "--seconds")
            seconds = std::atoi(argv[i + 1]);
    }
    if (port <= 0 || port > 65535 || seconds <= 0)
    {
        std::fprintf(stderr, "usage: e2e_room_server --port PORT [--seconds N]\n");
        return 2;
    }
    std::signal(SIGTERM, OnStop);
    std::signal(SIGINT, OnStop);

    NetworkHandler* driver = NetworkHandler::Instance();
    NetworkingClient client;
    client.ServerMode = ServerMode::Server;
    driver->SetClient(&client);
    RoomWatcher watcher(client);
    watcher.Attach();

    driver->StartEmbeddedGameServer(port);
    client.lastJoinType = JoinType::CreateRoom;
    EnterRoomParams& entry = client.enterRoomParamsCache;
    entry.SetRoomName("WobblyRoom");
    entry.SetUserId("server0");
    entry.RoomOptions.GameId = "wobbly";
    entry.RoomOptions.MaxPlayers = 60;
    Utilities::Hashtable playerProperties;
    playerProperties.Set(Value("playerMode"), Value("server"));
    entry.PlayerProperties = playerProperties;
    client.Connect("", -1, ServerConnection::HostGameServer);

    Engine::Runtime& runtime = Engine::Runtime::Get();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    auto last = std::chrono::steady_clock::now();
    bool cached = false;
    bool listening = false;
    while (!stopRequested && std::chrono::steady_clock::now() < deadline)
    {
        const auto now = std::chrono::steady_clock::now();
        runtime.Frame(std::chrono::duration<float>(now - last).count());
        last = now;
        Server::ReliableUdpListener* enet = driver->EmbeddedGameServer()->EnetListener();
        if (!listening && enet && enet->IsRunning())
        {
            listening = true;
            RoomWatcher::Line("listening port=" + std::to_string(port) +
                              " joined=" + (client.InRoom() ? "yes" : "no"));
        }
        if (!cached && client.InRoom())
        {
            cached = true;
            CustomEvent welcome;
            welcome.senderActorNr = client.LocalPlayer->ActorNumber();
            welcome.EventCode = 7;
            welcome.EventContent = Value("hello cache");
            welcome.RaiseEventOptions.CachingOption = EventCaching::AddToRoomCache;
            const bool sent = client.OpRaiseCustomEvent(welcome, Models::SendOptions::SendReliable);
            RoomWatcher::Line(std::string("cached event ") + (sent ? "sent" : "refused"));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    driver->Destroy("OnApplicationQuit");
    RoomWatcher::Line("done");
    return 0;
}
