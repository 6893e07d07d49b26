// Headless client. By default it starts like a phone: the boot scene's start-up shell checks the network
// and the version through the backend links, starts its services and hands over to the built-in front
// end, which loads the battle scene; from there the battle client plays as on the direct road. Its backend
// links (MessageSdkLinks over PhoneBackendLinks) post the version check to the backend that the environment names
// (CORVID_BACKEND_HOST_STAGING, _PREVIEW, _PRODUCTION, CORVID_BACKEND_CA_FILE; the gateway's key is
// CORVID_GATEWAY_KEY). Without a backend, or without a usable reply, the version check fails and the
// client waits behind the failure dialog (logged) until --seconds; a reply with status 1 keeps it at the
// update prompt. A start that cannot go on (a missing or broken start-up file) ends it with 1.
//
// With --direct it is the battle-only road: the phone's battle controller connects to the battle
// server's game port, joins the battle room, loads the level scene, authenticates when the server asks
// for it (with the session of --uid, else of a numeric --user), places its own character and runs it
// toward the goal with a scripted joystick, reconnects after a drop, and after game over writes its
// level result and ends with 0 (3 after a network error, 4 when the server refused it, 1 at the time
// limit). Its lines are "client <user>: <event>" (see HeadlessBattle.h), beside the room's "ROOM ..."
// lines.
//
// With --direct --battle off it is the room probe: it joins the battle room and writes what it sees;
// with --authenticate on (which implies --battle off) it then authenticates like a phone at once, with
// the session's user id, token and ticket when --uid is given (else as an unknown phone), and with
// --forge-basic-info on it afterwards writes a profile of its own making.
//
// With --punch on the phone publishes its addresses and opens direct links to the other phones that
// do (its link binds the first free port of --punch-ports, else of the built-in ones); the probe then
// writes "ROOM direct link actor=N" per link, and with --send-event-to N sends one unreliable event
// to that actor once the link to it stands ("ROOM sent event to N direct"). At the end it writes how
// many frames came over direct links.
//
// With --pictures DIR the battle client writes pictures of its screen (at the intro's first frame, the
// count-down, 3 s into play, at level over and at game over) into DIR, each with the widget tree it shows
// beside it (the same name ending in .json), and names each in a "picture" line.
//
// SIGUSR1 leaves the room; SIGINT or SIGTERM disconnects and ends the process.
//
//   client [--direct] --address 127.0.0.1 --port 4296 [--user 1001] [--seconds N] [--battle on|off]
//          [--uid 10001 --token T --ticket K] [--authenticate on [--forge-basic-info on]]
//          [--punch on [--punch-ports 14296,14297] [--send-event-to N]] [--pictures DIR]
#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "apps/client/AuthClient.h"
#include "apps/client/ClientSound.h"
#include "apps/client/HeadlessBattle.h"
#include "apps/client/PhoneRoad.h"
#include "apps/client/RoomWatcher.h"
#include "apps/common/BattleComponents.h"
#include "apps/common/BattleServices.h"
#include "apps/common/DevelopmentTools.h"
#include "backend/msgsdk/MessageSdkLinks.h"
#if CORVID_DEV_TOOLS
#include "backend/gateway/tools/TransportTest.h"
#include "engine/assets/ComponentRegistry.h"
#endif
#include "engine/loop/Runtime.h"
#include "engine/picture/PictureWriter.h"
#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "framework/config/AppConfig.h"
#include "framework/startup/GameStart.h"
#include "framework/startup/UpdateAlert.h"
#include "framework/time/FrameClockDriver.h"
#include "match/GameMediator.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/room/client/GameServerPeer.h"
#include "net/room/client/NetworkHandler.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/model/Room.h"
#include "net/room/protocol/CustomEvent.h"
#include "net/room/protocol/SendOptions.h"
#include "net/room/punch/PunchManager.h"
#include "net/room/settings/ServerSettings.h"
#include "net/room/transport/EnetClientConnection.h"
#include "ui/hud/ScreenTree.h"

namespace
{

using Clock = std::chrono::steady_clock;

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

constexpr int kExitTimeLimit = 1;
constexpr int kExitStartFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNetworkError = 3;
constexpr int kExitRefused = 4;
constexpr int kProbeSeconds = 60;
// A battle waits for its players, then plays up to a few levels of a few minutes each.
constexpr int kBattleSeconds = 600;

struct Options
{
    bool direct = false;
    std::string address = "127.0.0.1";
    int port = 4296;
    std::string user;
    int seconds = 0;
    std::optional<bool> battle;
    bool authenticate = false;
    bool forge = false;
    std::string uid;
    std::string token;
    std::string ticket;
    bool punch = false;
    std::vector<std::uint16_t> punchPorts;
    int sendEventTo = 0;
    // Where the battle client writes pictures of its screen; empty: none.
    std::string pictures;
};

// "14296,14297": every entry a port; false for anything else.
bool PortList(const std::string& text, std::vector<std::uint16_t>& ports)
{
    size_t at = 0;
    while (at <= text.size())
    {
        const size_t comma = std::min(text.find(',', at), text.size());
        unsigned value = 0;
        const auto [end, error] = std::from_chars(text.data() + at, text.data() + comma, value);
        if (error != std::errc() || end != text.data() + comma || value == 0 || value > 65535)
            return false;
        ports.push_back(static_cast<std::uint16_t>(value));
        at = comma + 1;
    }
    return !ports.empty();
}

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
        bool flag = false;
        if (name == "--address")
            options.address = value;
        else if (name == "--port")
            options.port = std::atoi(value.c_str());
        else if (name == "--user")
            options.user = value;
        else if (name == "--seconds")
            options.seconds = std::atoi(value.c_str());
        else if (name == "--battle" && On(value, flag))
            options.battle = flag;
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
        else if (name == "--punch" && On(value, options.punch))
            continue;
        else if (name == "--punch-ports" && PortList(value, options.punchPorts))
            continue;
        else if (name == "--send-event-to")
            options.sendEventTo = std::atoi(value.c_str());
        else if (name == "--pictures" && !value.empty())
            options.pictures = value;
        else
            return false;
    }
    // Authentication at the join, and the forged profile, are the room probe's.
    const bool probeOnly = options.authenticate || options.forge;
    if (options.battle.value_or(!probeOnly) && probeOnly)
        return false;
    if (!options.battle)
        options.battle = !probeOnly;
    // Direct links are the probe's; the battle client leaves punching to the settings.
    if ((options.punch || options.sendEventTo != 0) && *options.battle)
        return false;
    if (options.seconds == 0)
        options.seconds = *options.battle ? kBattleSeconds : kProbeSeconds;
    return options.port > 0 && options.port < 65536 && options.seconds > 0;
}

// A decimal user id, or 0.
uint64_t UserIdOf(const std::string& text)
{
    uint64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    return error == std::errc() && end == text.data() + text.size() ? id : 0;
}

// Lets the link's last reports reach the main thread before the client goes.
void Settle(Engine::Runtime& runtime)
{
    for (int i = 0; i < 20; ++i)
    {
        runtime.Frame(0.005f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The probe's view of its direct links: one line per new link, the one test event, the count of
// frames that came over direct links.
class DirectLinks
{
public:
    DirectLinks(Corvid::Network::NetworkingClient& client, int sendEventTo)
        : _client(client), _sendEventTo(sendEventTo)
    {
    }

    void Frame()
    {
        using namespace Corvid::Network;
        if (_client.PunchManager == nullptr || !_client.CurrentRoom)
            return;
        for (const auto& [actorNr, player] : _client.CurrentRoom->Players())
        {
            if (_client.PunchManager->HasPunchedConnection(actorNr) && _linked.insert(actorNr).second)
                RoomWatcher::Line("direct link actor=" + std::to_string(actorNr));
        }
        if (_sendEventTo != 0 && !_sent && _client.PunchManager->HasPunchedConnection(_sendEventTo))
        {
            _sent = true;
            CustomEvent event;
            event.EventCode = kTestEventCode;
            event.senderActorNr = _client.LocalPlayer ? _client.LocalPlayer->ActorNumber() : 0;
            event.EventContent = Value(std::string("direct hello"));
            event.RaiseEventOptions.TargetActors = {_sendEventTo};
            const bool sent = _client.OpRaiseCustomEvent(event, Models::SendOptions::SendUnreliable);
            RoomWatcher::Line("sent event to " + std::to_string(_sendEventTo) +
                              (sent ? " direct" : " failed"));
        }
    }

    void Report() const
    {
        const Corvid::Network::EnetClientConnection* enet =
            _client.GameServerPeer ? _client.GameServerPeer->EnetConnection() : nullptr;
        Corvid::Network::RoomWatcher::Line("direct frames received=" +
                                           std::to_string(enet ? enet->DirectFramesReceived() : 0));
    }

private:
    static constexpr std::uint8_t kTestEventCode = 1;

    Corvid::Network::NetworkingClient& _client;
    int _sendEventTo = 0;
    bool _sent = false;
    std::set<std::int32_t> _linked;
};

int RunProbe(const Options& options)
{
    using namespace Corvid::Network;
    // The facade's room client, so that networked components (the authenticator) share it.
    NetworkBehaviorAdapter::RuntimeType = Wobbly::RuntimeType::client;
    NetworkHandler* driver = NetworkHandler::Instance();
    if (options.punch)
    {
        ServerSettings& settings = CorvidNetwork::CorvidServerSettings();
        settings.EnablePunching = true;
        settings.PunchPorts = options.punchPorts;
    }
    CorvidNetwork::StaticReset();
    NetworkingClient& client = *CorvidNetwork::NetworkingClient();
    driver->SetClient(&client);
    DirectLinks links(client, options.sendEventTo);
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
    const auto deadline = Clock::now() + std::chrono::seconds(options.seconds);
    auto last = Clock::now();
    bool leaving = false;
    int exitCode = 0;
    while (!stopRequested)
    {
        const auto now = Clock::now();
        runtime.Frame(std::chrono::duration<float>(now - last).count());
        last = now;
        if (authentication)
            authentication->Frame(client.InRoom());
        links.Frame();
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
            exitCode = kExitTimeLimit;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    links.Report();
    if (client.State() != ClientState::Disconnected)
    {
        client.Disconnect(DisconnectCause::DisconnectByClientLogic);
    }
    Settle(runtime);
    RoomWatcher::Line("done");
    authentication.reset();
    driver->SetClient(nullptr);
    return exitCode;
}

// The battle loops' end checks, once per frame: a requested leave, the battle's outcome, the time
// limit. Gives the process's exit code once the run is over.
std::optional<int> BattleLoopEnd(Corvid::Network::NetworkingClient& client,
                                 const Corvid::Network::RoomWatcher& watcher, bool& leaving,
                                 Wobbly::HeadlessBattle::Outcome outcome, bool pastDeadline)
{
    using Outcome = Wobbly::HeadlessBattle::Outcome;
    if (leaveRequested && !leaving && client.InRoom())
    {
        leaving = true;
        Corvid::Network::RoomWatcher::Line("leaving");
        client.OpLeaveRoom(false);
    }
    if (leaving && watcher.left)
        return 0;
    if (outcome == Outcome::Refused)
        return kExitRefused;
    if (outcome == Outcome::NetworkError)
        return kExitNetworkError;
    if (outcome != Outcome::Running)
        return 0;
    if (pastDeadline)
    {
        Corvid::Network::RoomWatcher::Line("time limit");
        return kExitTimeLimit;
    }
    return std::nullopt;
}

// What both battle roads set up first: the battle's components and tables, and the facade's room
// client open to the phone's calls.
Corvid::Network::NetworkingClient& PrepareBattleClient()
{
    using Corvid::Network::CorvidNetwork;
    Wobbly::RegisterBattleComponents();
    Wobbly::LoadBattleTables();
    CorvidNetwork::StaticReset();
    Wobbly::AllowPhoneCalls(CorvidNetwork::Authority());
    return *CorvidNetwork::NetworkingClient();
}

// The frame loop of both battle roads, 60 frames a second until a stop: the road's step, the engine's
// frame, then the road's own end (an exit code) and the battle's end checks. Gives the exit code.
template <class Road>
int BattleFrames(Road& road, Corvid::Network::NetworkingClient& client,
                 const Corvid::Network::RoomWatcher& watcher, int seconds)
{
    Engine::Runtime& runtime = Engine::Runtime::Get();
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    constexpr auto frame = std::chrono::microseconds(1000000 / 60);
    auto last = Clock::now();
    bool leaving = false;
    while (!stopRequested)
    {
        const auto now = Clock::now();
        road.Step();
        runtime.Frame(std::chrono::duration<float>(now - last).count());
        last = now;
        if (const std::optional<int> end = road.End())
            return *end;
        if (const std::optional<int> end =
                BattleLoopEnd(client, watcher, leaving, road.Outcome(), now > deadline))
            return *end;
        std::this_thread::sleep_until(now + frame);
    }
    return 0;
}

// The battle's closing reports, then its end.
void EndBattle(Wobbly::HeadlessBattle& battle)
{
    battle.ReportTraffic();
    battle.ReportCorrections();
    battle.Dispose();
}

Wobbly::HeadlessBattle::Options BattleOptionsOf(const Options& options)
{
    Wobbly::HeadlessBattle::Options battleOptions;
    battleOptions.name = options.user;
    battleOptions.address = options.address;
    battleOptions.port = options.port;
    battleOptions.uid = UserIdOf(options.uid.empty() ? options.user : options.uid);
    battleOptions.token = options.token;
    battleOptions.ticket = options.ticket;
    return battleOptions;
}

// The direct road's part of a frame: the battle controller, then the sound (no shell runs the audio
// manager's step here, so it runs before the frame clock's).
struct DirectRoad
{
    Wobbly::HeadlessBattle& battle;
    Wobbly::ClientSound& sound;

    void Step()
    {
        battle.Frame();
        sound.Frame(true);
    }
    std::optional<int> End() const { return std::nullopt; }
    Wobbly::HeadlessBattle::Outcome Outcome() const { return battle.GetOutcome(); }
};

int RunBattle(const Options& options)
{
    using namespace Corvid::Network;
    Wobbly::AppConfig* appConfig = Wobbly::AppConfig::Instance();
    if (appConfig == nullptr)
    {
        Engine::Log::Warning("client: no application configuration asset; using the defaults");
        Wobbly::AppConfig::SetInstance(std::make_unique<Wobbly::AppConfig>());
    }
    FrameWork::FrameClockDriver::Attach();
    NetworkingClient& client = PrepareBattleClient();
    RoomWatcher watcher(client);
    watcher.Attach();
    Wobbly::BattleServices services;

    Wobbly::HeadlessBattle::Options battleOptions = BattleOptionsOf(options);
    if (!options.pictures.empty())
    {
        std::error_code made;
        std::filesystem::create_directories(options.pictures, made);
        battleOptions.pictures = options.pictures;
        battleOptions.picture = [](const std::string& path)
        {
            Engine::PictureWriter writer;
            // Beside the picture, the widget tree it shows.
            return writer.WritePng(path, Engine::Color(0.35f, 0.55f, 0.35f, 1.0f)) &&
                   Wobbly::ScreenTree::Write(Wobbly::ScreenTree::PathFor(path));
        };
    }
    // The phone's sound service, played into the engine's audio model.
    Wobbly::ClientSound sound(options.user);
    sound.Start();
    Wobbly::HeadlessBattle battle(battleOptions);
    RoomWatcher::Line("connecting " + options.address + ":" + std::to_string(options.port) +
                      " user=" + options.user);
    battle.Start();
    // Development builds only: the debug manager's tools, after the controller.
    Wobbly::StartDevelopmentTools(Wobbly::RuntimeType::client);

    DirectRoad road{battle, sound};
    const int exitCode = BattleFrames(road, client, watcher, options.seconds);
    EndBattle(battle);
    // The drawing libraries' font caches live until released; a leak checker counts them otherwise.
    if (!options.pictures.empty())
        Engine::PictureWriter::ReleaseSharedCaches();
    if (client.State() != ClientState::Disconnected)
        client.Disconnect(DisconnectCause::DisconnectByClientLogic);
    Settle(Engine::Runtime::Get());
    RoomWatcher::Line("done");
    return exitCode;
}

// The phone road's part of a frame: the road (the shell runs the audio manager's step), then, after the
// engine's frame, a failed start ends the run, and the shell's dialog (network, failed check, update
// prompt) is logged as it changes.
class ShellRoad
{
public:
    ShellRoad(Wobbly::PhoneRoad& road, Wobbly::ClientSound& sound) : _road(road), _sound(sound) {}

    void Step()
    {
        _road.Frame();
        _sound.Frame(false);
    }
    std::optional<int> End()
    {
        if (const std::string error = _road.Error(); !error.empty())
        {
            Corvid::Network::RoomWatcher::Line("start failed: " + error);
            return kExitStartFailed;
        }
        if (const FrameWork::GameStart* shell = _road.Shell())
        {
            const FrameWork::UpdateAlert* alert = shell->Alert();
            const bool shown = alert != nullptr && alert->IsShow();
            if (shown != _dialogShown || (shown && alert->DescKey() != _dialogKey))
            {
                _dialogShown = shown;
                _dialogKey = shown ? alert->DescKey() : std::string();
                Corvid::Network::RoomWatcher::Line(shown ? "dialog shown: " + _dialogKey
                                                         : std::string("dialog hidden"));
            }
        }
        return std::nullopt;
    }
    Wobbly::HeadlessBattle::Outcome Outcome() const
    {
        const Wobbly::HeadlessBattle* battle = _road.Battle();
        return battle != nullptr ? battle->GetOutcome() : Wobbly::HeadlessBattle::Outcome::Running;
    }

private:
    Wobbly::PhoneRoad& _road;
    Wobbly::ClientSound& _sound;
    bool _dialogShown = false;
    std::string _dialogKey;
};

// The phone road: boot scene, shell, front end, battle scene, battle.
int RunPhone(const Options& options)
{
    using namespace Corvid::Network;
    if (Wobbly::AppConfig::Instance() == nullptr)
        Wobbly::AppConfig::SetInstance(std::make_unique<Wobbly::AppConfig>());
    // The shell steps the clock; the clock driver is not attached.
    NetworkingClient& client = PrepareBattleClient();
    RoomWatcher watcher(client);
    watcher.Attach();
    Wobbly::BattleServices services;

    // The gateway client, the version check and the message SDK behind the shell (deployment values from
    // the environment); chat, voice and the account bridge are unavailable in this build.
    QuilloMsgSDK::MessageSdkLinks backendLinks;
    backendLinks.Install();
#if CORVID_DEV_TOOLS
    // Development builds: scenes may add the gateway's test panel by name.
    Engine::ComponentRegistry::Register<HalberdTransport::TransportTest>("TransportTest");
#endif
    Wobbly::ClientSound sound(options.user);
    sound.Start();
    Wobbly::PhoneRoad road(BattleOptionsOf(options));
    RoomWatcher::Line("starting like a phone; the battle is " + options.address + ":" +
                      std::to_string(options.port) + " user=" + options.user);
    if (!road.Start())
        return kExitStartFailed;

    ShellRoad shellRoad(road, sound);
    const int exitCode = BattleFrames(shellRoad, client, watcher, options.seconds);
    if (Wobbly::HeadlessBattle* battle = road.Battle())
        EndBattle(*battle);
    if (client.State() != ClientState::Disconnected)
        client.Disconnect(DisconnectCause::DisconnectByClientLogic);
    // The shell's end tears the gateway, chat and voice down.
    if (FrameWork::GameStart* shell = road.Shell())
        Engine::Object::DestroyImmediate(shell->GetSceneObject());
    Settle(Engine::Runtime::Get());
    RoomWatcher::Line("done");
    return exitCode;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    // --direct stands alone; the other options come in pairs.
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i)
    {
        if (i > 0 && std::string(argv[i]) == "--direct")
            options.direct = true;
        else
            args.push_back(argv[i]);
    }
    argc = static_cast<int>(args.size());
    argv = args.data();
    if ((argc - 1) % 2 != 0 || !Parse(argc, argv, options) || (!options.direct && !*options.battle))
    {
        std::fprintf(
            stderr,
            "usage: client [--direct] --address IP --port PORT [--user ID] [--seconds N] [--battle on|off] "
            "[--uid UID --token T --ticket K] [--authenticate on [--forge-basic-info on]] "
            "[--punch on [--punch-ports P,Q] [--send-event-to N]] [--pictures DIR]\n");
        return kExitUsage;
    }
    if (!options.uid.empty() && !*options.battle)
    {
        Wobbly::GameMediator::SetUserId(std::strtoull(options.uid.c_str(), nullptr, 10));
        Wobbly::GameMediator::SetUserToken(options.token);
        Wobbly::GameMediator::SetTicketId(options.ticket);
        Wobbly::GameMediator::SetIsInit(true);
    }
    if (options.user.empty())
    {
        options.user = "local" + std::to_string(Clock::now().time_since_epoch().count() % 100000);
    }
    Engine::Application::SetCommandLineArgs(argc, argv);
    std::signal(SIGTERM, OnStop);
    std::signal(SIGINT, OnStop);
    std::signal(SIGUSR1, OnLeave);
    if (!options.direct)
        return RunPhone(options);
    return *options.battle ? RunBattle(options) : RunProbe(options);
}
