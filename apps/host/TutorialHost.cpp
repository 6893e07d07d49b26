/*
 * Sets up a one-player tutorial battle and follows it to its end. Start fills in the configuration
 * and installs the process-wide hooks; Frame then makes the battle object once the gateway is
 * ready, feeds the pilot, and polls the controller, the flow and the screen, with latched flags so
 * that each event is reported once. Game over starts a bounded wait that ends in _over. Stop takes
 * the battle and the hooks down, and has to run before the host goes because several callbacks
 * capture it; the destructor sees to that.
 */
#include "apps/host/TutorialHost.h"

#include "apps/common/BattleObject.h"
#include "apps/common/BattleServices.h"
#include "apps/host/StepReports.h"
#include "apps/host/TutorialScreen.h"
#include "apps/host/UserGuideStandIn.h"
#include "engine/animation/TimelinePlayer.h"
#include "engine/loop/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/ui/UIComponents.h"
#include "framework/config/AppConfig.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/localization/BytesLocalizeParser.h"
#include "framework/localization/LocalizeConfigs.h"
#include "framework/localization/LocalizeManager.h"
#include "framework/text/StringFormat.h"
#include "match/GameFlowController.h"
#include "match/GameMediator.h"
#include "modes/tutorial/CorvidGameFlowManager_Newbie.h"
#include "modes/tutorial/NewbieRoom.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "player/character/PlayerBase.h"
#include "player/walker/AdvancedWalkerController.h"
#include "protocol/proto/battle.msg.h"
#include "ui/hud/GameUIManager.h"
#include "ui/stages/BattleResultScreen.h"
#include "ui/stages/ResultPanel.h"
#include "ui/toolkit/ToolkitComponents.h"
#include "ui/tutorial/NewbieTextLine.h"

#include <arpa/inet.h>
#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Wobbly
{

namespace
{
using Corvid::Network::CorvidNetwork;

// A picture is taken once its subject has been shown this long (game seconds).
constexpr double kPictureSettle = 0.6;
// Between two lines of where the pilot is, in game seconds.
constexpr double kPilotLineInterval = 20.0;
// After game over the finish report has this long (game time) to reach the gateway and be answered.
constexpr double kReportWait = 3.0;
// The longest wait for the final standings' picture after game over (game seconds).
constexpr double kStandingsPictureWait = 4.0;
// Measured on the steady clock, unlike the waits above, which count game seconds.
constexpr auto kGatewayAnswerWait = std::chrono::seconds(10);
} // namespace

// Binding to port 0 lets the system pick a free port, and getsockname then tells which one. The
// socket is closed again so that the game server can bind the number itself. A failure at any step
// returns 0.
int32_t FreeUdpPort()
{
    const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (socket < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    int32_t port = 0;
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(socket);
    return port;
}

// The gateway's callback uses _options and _output through Line. Both are declared before
// _gateway, so they are built before it and destroyed after it; keep that order.
TutorialHost::TutorialHost(Options options, Output output)
    : _options(std::move(options)), _output(std::move(output)),
      _gateway([this](const std::string& line) { Line(line); })
{
}

TutorialHost::~TutorialHost()
{
    Stop();
}

void TutorialHost::Line(const std::string& text) const
{
    const std::string line = "host " + std::to_string(_options.user) + ": " + text;
    if (_output)
    {
        _output(line);
        return;
    }
    std::printf("%s\n", line.c_str());
    // Flushed per line, so that a reader on a pipe sees each event as it happens.
    std::fflush(stdout);
}

GameFlowController* TutorialHost::Controller() const
{
    // Null before the battle object is made and again once it has been destroyed, so callers have
    // to check on each use.
    Engine::SceneObject* battle = _battle.Get();
    return battle != nullptr ? battle->GetComponent<GameFlowController>() : nullptr;
}

bool TutorialHost::Start()
{
    // A configuration already in place is kept, and only the fields set below are overwritten.
    if (AppConfig::Instance() == nullptr)
        AppConfig::SetInstance(std::make_unique<AppConfig>());
    AppConfig& config = *AppConfig::Instance();
    config.SetPlatform(RuntimeType::host);
    // The new player's first battle: the match is the new-user guide level, played alone.
    config.IsNewUserGuide = true;
    AppConfigModel& model = config.Config();
    model.gameMode = GameMode::Relax;
    model.relaxConfig.useFixLevel = false;
    model.isIndependent = true;
    model.matchMakingConfig.enableMatchMaking = false;
    model.machine_ip = "127.0.0.1";
    // With port 0 in the options a free one is looked up; 0 coming back from that means there is
    // none, and the start fails.
    const int32_t port = _options.port > 0 ? _options.port : FreeUdpPort();
    if (port <= 0)
    {
        Engine::Log::Error("host: no free game port");
        return false;
    }
    model.port = static_cast<decltype(model.port)>(port);
    GameMediator::SetUserId(_options.user);
    GameMediator::SetIsInit(true);

    // The texts of the screen and the script: a host has no start-up shell to load them.
    LoadTexts();

    // The battle screen's parts and the tutorial's presenter, for the templates the controller makes;
    // the sprites and font materials they name go through the content's catalogue.
    Engine::RegisterUIComponents();
    FrameWork::UI::RegisterToolkitComponents();
    FrameWork::ResourceLoader::InstallEngineAssetFields();

    // The intro text lies above the flow's layer: its fade reaches the flow through this hook.
    NewbieTextLine::forceTutorialStep = [](int32_t step)
    {
        if (auto* flow = dynamic_cast<CorvidGameFlowManager_Newbie*>(CorvidGameFlowManager::instance))
            flow->ForceProcess(step);
    };
    CorvidGameFlowManager_Newbie::OnFinishReported = [this](const Halberd::Battle::BattleFinishReq& report)
    {
        // The count tells AwaitReportAnswer at the end whether any report was made at all.
        ++_finishReports;
        Line("finish report " + DescribeFinishReport(report) +
             (_options.gateway.empty() ? " (no gateway: not sent)" : " (to the gateway)"));
    };
    // A false return from here on leaves the hooks already set in place; Stop clears them.
    if (!StepReports::Install([this](const std::string& line) { Line(line); }))
        return false;
    if (_options.progress &&
        !UserGuideStandIn::Install(*_options.progress, [this](const std::string& line) { Line(line); }))
        return false;
    // Open succeeding does not yet mean the link is up: Frame polls GatewayReady before it makes
    // the battle.
    if (!_options.gateway.empty() && !_gateway.Open(_options.gateway, _options.user))
        return false;
    return true;
}

// A missing or unreadable table is only logged, so Start carries on without the texts.
void TutorialHost::LoadTexts()
{
    const auto configs = FrameWork::Localization::LocalizeConfigs::Instance();
    const std::vector<std::string> languages =
        configs ? configs->RegisterLanguage : std::vector<std::string>{};
    const auto bytes = FrameWork::ResourceLoader::Load<FrameWork::ResourceLoader::Bytes>("localize");
    if (!bytes)
    {
        Engine::Log::Error("host: no localisation table \"localize\"");
        return;
    }
    FrameWork::Localization::BytesLocalizeParser parser(*bytes, languages);
    std::string error;
    if (!FrameWork::Localization::LocalizeManager::Register(parser, &error))
        Engine::Log::Error("host: localisation table \"localize\": " + error);
}

bool TutorialHost::GatewayReady() const
{
    return _options.gateway.empty() || _gateway.Ready();
}

void TutorialHost::Frame(double now)
{
    // Both tests are needed. After game over the battle object goes away and _battle reads null
    // again, but _services stays until Stop, which keeps a second battle from being made.
    if (_battle.Get() == nullptr && _services == nullptr)
    {
        if (!GatewayReady())
            return;
        if (!_options.gateway.empty())
            Line("gateway open " + _options.gateway);
        // The services are made before the battle object and, in Stop, released after it, so they
        // are there for the battle's whole life.
        _services = std::make_unique<BattleServices>();
        _battle = CreateBattleObject().object;
        // The front end's results after the level and the battle, which go with the battle object.
        if (Engine::SceneObject* battle = _battle.Get())
            battle->AddComponent<BattleResultScreen>();
        // From here on the play picture may be taken; the interface being up is not enough, since
        // it can show before the start.
        _hub.Add(GameEventAdapter::OnClientGameStart, [this]() { _gameStarted = true; });
    }
    GameFlowController* controller = Controller();
    if (controller == nullptr)
    {
        // After game over the battle object goes with the room while the report's answer is awaited.
        AwaitReportAnswer(now);
        return;
    }
    if (!_joined && CorvidNetwork::InRoom())
    {
        _joined = true;
        Line("joined actor=" + std::to_string(CorvidNetwork::LocalActorNumber()));
    }
    // rfind with position 0 is a prefix test: "Level_20_art" passes, a scene with "Level_" further
    // in does not. The flag is set at the first match, so the presenter is made once.
    if (!_levelLoaded)
        if (const Engine::Scene* scene = Engine::Runtime::Get().Scenes().GetActiveScene();
            scene != nullptr && scene->Name().rfind("Level_", 0) == 0)
        {
            _levelLoaded = true;
            Line("level loaded " + scene->Name());
            // The tutorial's presenter beside the battle interface; the flow waits for it.
            _presenter = FrameWork::ResourceLoader::Instantiate(kPresenterTemplate);
            if (_presenter.Get() == nullptr)
                Engine::Log::Error(std::string("host: no presenter template ") + kPresenterTemplate);
        }
    const PlayerBase* local = controller->LocalPlayer();
    // The route is read once the level's objects stand.
    if (_levelLoaded && _pilot.Routes().empty() && local != nullptr)
        _pilot.ReadRoute();
    // Stays empty while there is no local character; the pilot then gets a null position and no
    // pilot line is printed.
    std::optional<Engine::Vector3> at;
    Engine::Vector3 reference = Engine::Vector3::Forward();
    if (local != nullptr)
    {
        at = local->GetTransform()->Position();
        const AdvancedWalkerController* walker = local->GetComponent<AdvancedWalkerController>();
        const Engine::Transform* camera = walker != nullptr ? walker->CameraTransform() : nullptr;
        // The pilot is given the walker's camera direction, or the character's own when there is
        // no such camera. Without a character it gets the world's forward set above.
        reference = (camera != nullptr ? camera : local->GetTransform())->Forward();
        if (!_placed)
        {
            _placed = true;
            Line(FrameWork::Format("character placed at {0:0.00} {1:0.00} {2:0.00}", at->x, at->y, at->z));
        }
    }
    // The pilot stops at game over, while the screen and the rooms are still watched, because the
    // result panels come after it.
    if (_gameOverAt < 0.0)
        _pilot.Frame(now, at ? &*at : nullptr, reference);
    // Now and then where the pilot is, so that a stuck run shows where it stuck.
    if (at && now >= _nextPilotLine)
    {
        // The first line comes with the first frame that has a character, as the mark starts at 0.
        // Printed at 35.0, the next is due at 55.0.
        _nextPilotLine = now + kPilotLineInterval;
        Line(FrameWork::Format("pilot room={0} point={1} at {2:0.0} {3:0.0} {4:0.0}", _pilot.RouteRoom(),
                               _pilot.RoutePoint(), at->x, at->y, at->z));
    }
    WatchScreen(now);
    WatchRooms(now);
    // Both clocks are noted once: game time for the wait without a gateway and for the standings'
    // picture, wall time for the gateway's answer.
    if (_gameOverAt < 0.0 && controller->IsGameOver())
    {
        _gameOverAt = now;
        _gameOverWall = std::chrono::steady_clock::now();
        Line("game over");
    }
    AwaitReportAnswer(now);
}

// Called from both ends of Frame, with and without a controller, since the battle can be gone
// before the answer arrives. Example without a gateway, game over at 40.0: the report wait ends at
// 43.0. If pictures are on and the standings never show, the picture wait holds _over back until
// 44.0.
void TutorialHost::AwaitReportAnswer(double now)
{
    if (_gameOverAt >= 0.0 && !_over)
    {
        // The gateway's link runs in real time: its answer gets a bound of wall time, not of frames.
        const bool answered = !_options.gateway.empty() && _gateway.Answers() > 0;
        const bool waited = _options.gateway.empty()
                                ? now - _gameOverAt >= kReportWait
                                : std::chrono::steady_clock::now() - _gameOverWall >= kGatewayAnswerWait;
        // With pictures, the final standings' one is taken first (they come a moment after game over).
        const bool pictured =
            _options.pictures.empty() || _gameOverPicture.taken || now - _gameOverAt >= kStandingsPictureWait;
        if ((answered || waited) && pictured)
        {
            _over = true;
            // A run that made no report still ends by the time bound, and this line then stands in
            // place of the one about the missing answer.
            if (_finishReports == 0)
                Line("no finish report");
            else if (!_options.gateway.empty() && !answered)
                Line("gateway: no answer to the finish report");
        }
    }
}

void TutorialHost::WatchScreen(double now)
{
    // Each picture once, after what it shows has been up for a moment (its fade or appear has run).
    const auto watch = [this, now](ScreenPicture& picture, bool shown, const char* name)
    {
        if (picture.taken)
            return;
        if (!shown)
        {
            picture.since = -1.0;
            return;
        }
        if (picture.since < 0.0)
            picture.since = now;
        if (now - picture.since >= kPictureSettle)
        {
            // Set before the attempt and whatever its outcome, so a failed picture is not tried
            // again, and AwaitReportAnswer does not wait on it.
            picture.taken = true;
            Picture(name);
        }
    };
    watch(_dialogPicture, TutorialScreen::DialogShown(), "dialogue");
    watch(_bannerPicture, TutorialScreen::BannerShown(), "banner");
    watch(_maskPicture, TutorialScreen::BlackMaskShown(), "black_mask");
    // The battle screen's phases: the count-down (none in the tutorial, whose flow counts nothing), play,
    // the level's result panel, the final standings.
    const GameUIManager* ui = GameUIManager::singleton();
    const Engine::SceneObject* count = ui != nullptr ? ui->CountDisplay() : nullptr;
    watch(_countPicture, count != nullptr && count->ActiveInHierarchy(), "count");
    watch(_playPicture, _gameStarted && ui != nullptr && ui->InterfaceShown(), "play");
    const Engine::SceneObject* battle = _battle.Get();
    // The results screen is a component of the battle object, so once that is destroyed both
    // panels read as not shown.
    const BattleResultScreen* results =
        battle != nullptr ? battle->GetComponent<BattleResultScreen>() : nullptr;
    const ResultPanel* level = results != nullptr ? results->LevelPanel() : nullptr;
    const ResultPanel* standings = results != nullptr ? results->StandingsPanel() : nullptr;
    watch(_levelOverPicture, level != nullptr && level->Shown(), "level_over");
    watch(_gameOverPicture, standings != nullptr && standings->Shown(), "game_over");
}

// Compares each room with what was seen last frame and prints the differences. Does nothing while
// the current flow is not the tutorial's.
void TutorialHost::WatchRooms(double now)
{
    const auto* flow = dynamic_cast<const CorvidGameFlowManager_Newbie*>(CorvidGameFlowManager::instance);
    if (flow == nullptr)
        return;
    // Records are matched to rooms by index and the list only grows, so what was seen of a room is
    // not lost between frames.
    if (_rooms.size() < flow->rooms.size())
        _rooms.resize(flow->rooms.size());
    for (size_t r = 0; r < flow->rooms.size(); ++r)
    {
        const NewbieRoom* room = flow->rooms[r].Get();
        if (room == nullptr)
            continue;
        RoomWatch& watch = _rooms[r];
        const auto name = [r] { return "room " + std::to_string(r); };
        const Engine::SceneObject* timeline = room->currentTimeline.Get();
        // The stored pointer is only compared, never followed, so it may outlast its object. A
        // room going back to no timeline stores null, and the same timeline starting again is then
        // reported anew.
        if (timeline != watch.timeline && timeline != nullptr)
        {
            std::string kind;
            // The in timeline may be the camera point itself or lie below it, while out and middle
            // need an exact match. The second middle point gives "middle 1"; a timeline that
            // matches none is printed as "?".
            if (timeline == room->inCameraPoint.Get() ||
                (room->inCameraPoint.Get() != nullptr &&
                 timeline->GetTransform()->IsChildOf(room->inCameraPoint.Get()->GetTransform())))
                kind = "in";
            else if (timeline == room->outCameraPoint.Get())
                kind = "out";
            for (size_t m = 0; kind.empty() && m < room->middleCameraPoints.size(); ++m)
                if (timeline == room->middleCameraPoints[m].Get())
                    kind = "middle " + std::to_string(m);
            const Engine::TimelinePlayer* player = timeline->GetComponent<Engine::TimelinePlayer>();
            const float length = player != nullptr ? static_cast<float>(player->Duration()) : 0.0f;
            // Only an in timeline that starts before the entry is timed, so a later replay does
            // not disturb the record.
            if (kind == "in" && !watch.entered)
            {
                watch.inStarted = now;
                watch.inLength = length;
            }
            Line(FrameWork::Format("{0} timeline {1} {2:0.00} s", name(), kind.empty() ? "?" : kind, length));
        }
        watch.timeline = timeline;
        // Checked after the timeline, so an in timeline first seen in this same frame still
        // counts. Started at 12.00 with a length of 2.50 and entered at 14.52, the line reads
        // "entered after its in timeline 2.50 s (2.52 s)".
        if (room->Entered() && !watch.entered)
        {
            watch.entered = true;
            Line(watch.inStarted >= 0.0
                     ? FrameWork::Format("{0} entered after its in timeline {1:0.00} s ({2:0.00} s)", name(),
                                         watch.inLength, now - watch.inStarted)
                     : name() + " entered");
        }
        if (room->Exited() && !watch.exited)
        {
            watch.exited = true;
            Line(name() + " exited");
        }
    }
}

void TutorialHost::Picture(const std::string& name)
{
    if (_options.pictures.empty() || !_options.picture)
        return;
    // The number counts attempts, not successes, and keeps the files in the order taken: with
    // pictures "out" and user 1001 the first dialogue goes to "out/host_1001_1_dialogue.png".
    const std::string path = _options.pictures + "/host_" + std::to_string(_options.user) + "_" +
                             std::to_string(++_pictureCount) + "_" + name + ".png";
    if (_options.picture(path))
        Line("picture " + path);
}

// The totals are read from the pilot at the time of the call, so call this once the play is done.
void TutorialHost::Report()
{
    Line("pilot taps=" + std::to_string(_pilot.Taps()) + " slides=" + std::to_string(_pilot.Slides()) +
         " attacks=" + std::to_string(_pilot.Attacks()) + " items=" + std::to_string(_pilot.ItemUses()) +
         " jumps=" + std::to_string(_pilot.Jumps()) +
         " stick frames=" + std::to_string(_pilot.StickFrames()));
}

// Also runs after a failed Start or a second time through the destructor; the battle and presenter
// are then null and are skipped.
void TutorialHost::Stop()
{
    if (Engine::SceneObject* battle = _battle.Get())
    {
        // The controller is disposed while its object still stands, unless the end of the game has
        // already done so.
        if (GameFlowController* controller = Controller(); controller != nullptr && !controller->IsDisposed())
            controller->Dispose();
        Engine::Object::DestroyImmediate(battle);
    }
    _battle = nullptr;
    if (Engine::SceneObject* presenter = _presenter.Get())
        Engine::Object::DestroyImmediate(presenter);
    _presenter = nullptr;
    _gateway.Close();
    _services.reset();
    StepReports::Uninstall();
    UserGuideStandIn::Uninstall();
    NewbieTextLine::forceTutorialStep = nullptr;
    // This static hook captures the host, so leaving it set would let a later report call into a
    // destroyed object.
    CorvidGameFlowManager_Newbie::OnFinishReported = nullptr;
}

} // namespace Wobbly
