/*
 * Plays a battle as a phone would and writes what happens as text lines. Start fills the
 * configuration, subscribes to the game events and builds the battle object. The event handlers
 * mostly record state and set pending flags; Frame steers the pilot, takes samples and reports the
 * screen once it has caught up with those flags. Each level gets a fresh LevelResult, which the
 * goal and finish events fill and OnLevelOver prints. The handlers move _outcome only out of
 * Running, so the first cause stands.
 */
#include "apps/client/HeadlessBattle.h"

#include "engine/camera/Camera.h"
#include "engine/loop/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "framework/config/AppConfig.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/loading/SceneLoaderManager.h"
#include "framework/text/StringFormat.h"
#include "match/CorvidGameFlowManager.h"
#include "match/CorvidLobbyUserAuthenticator.h"
#include "match/EliminateResultData.h"
#include "match/GameFlowController.h"
#include "match/GameMediator.h"
#include "match/NetworkStart.h"
#include "match/TeamResistResultData.h"
#include "match/common/GameEventAdapter.h"
#include "net/objects/adaptor/CorvidNetworkManager.h"
#include "net/objects/commands/CommandScheduler.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/sync/NetMaster.h"
#include "net/objects/sync/NetObject.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/client/GameServerPeer.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/transport/EnetClientConnection.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerWrapper.h"
#include "ui/hud/GameUIBattleMessage.h"
#include "ui/hud/GameUIManager.h"
#include "ui/stages/BattleResultScreen.h"
#include "ui/stages/ResultPanel.h"
#include "ui/toolkit/ToolkitComponents.h"

#include <algorithm>
#include <cstdio>

namespace Wobbly
{

namespace
{
using Corvid::Network::CorvidNetwork;

// The picture and line of play come this long after the game start.
constexpr double kPlayPictureDelay = 3.0;
// The other pictures wait for what they show to have come in: the result panels once they have been up
// this long.
constexpr double kPanelPictureDelay = 0.6;

// Whether a number of the count-down is up. Its numbers fade in and out a second each; the count's
// picture waits for the first to be up rather than for a fixed time, which a slow frame could carry
// past it (into the gap between two numbers).
bool ShowsANumber(const Engine::SceneObject* display)
{
    if (display == nullptr || !display->ActiveInHierarchy())
        return false;
    const Engine::Transform* root = display->GetTransform();
    for (int i = 0; i < root->ChildCount(); ++i)
    {
        const Engine::SceneObject* number = root->GetChild(i)->GetSceneObject();
        // A child without a CanvasGroup counts as visible once active. With one, alpha must pass
        // 0.01, so a number at the very start or end of its fade does not count.
        const auto* group = number->GetComponent<Engine::CanvasGroup>();
        if (number->ActiveInHierarchy() && (group == nullptr || group->alpha > 0.01f))
            return true;
    }
    return false;
}

std::string Seconds(double seconds)
{
    // A negative value stands for "not measured" and prints as "-"; 12.5 prints as "12.50 s".
    return seconds >= 0.0 ? FrameWork::Format("{0:0.00} s", seconds) : std::string("-");
}

// One line: a result text from the server may carry line breaks.
std::string OneLine(std::string text)
{
    // Each break becomes one space, so "\r\n" gives two and the length stays the same.
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

const char* MessageKind(GameMessageType type)
{
    // There is no default label, so a compiler that checks enum switches can point out a new type.
    // A value outside the list falls through to "None".
    switch (type)
    {
    case GameMessageType::Attack:
        return "Attack";
    case GameMessageType::PropUse:
        return "PropUse";
    case GameMessageType::BreakOccupy:
        return "BreakOccupy";
    case GameMessageType::PlayerDead:
        return "PlayerDead";
    case GameMessageType::PlayerDrop:
        return "PlayerDrop";
    case GameMessageType::PlayerAddScore:
        return "PlayerAddScore";
    case GameMessageType::ReachGoal:
        return "ReachGoal";
    case GameMessageType::PropEffect:
        return "PropEffect";
    case GameMessageType::None:
        break;
    }
    return "None";
}

std::string NameOf(const GamePlayerInfoStruct& player)
{
    return player.NickName.empty() ? std::string("-") : OneLine(player.NickName);
}

// "<kind> trigger=<name> targets=<name>,<name> effect=<value>", "combined" for a merged message.
std::string BattleMessageText(const GameMessageStruct& message)
{
    std::string text = MessageKind(message.MessageType);
    text += " trigger=";
    text += NameOf(message.TriggerPlayerInfo);
    text += " targets=";
    // Checked before the list is dereferenced. Targets A and B give "targets=A,B"; no targets give
    // "targets=-".
    if (!message.HasTargets())
        text += "-";
    else
        for (size_t i = 0; i < message.TargetPlayerInfoList->size(); ++i)
        {
            if (i > 0)
                text += ",";
            text += NameOf((*message.TargetPlayerInfoList)[i]);
        }
    text += " effect=";
    text += std::to_string(message.EffectValue);
    if (message.IsCombineMessage)
        text += " combined";
    return text;
}

// Pairs a subscription with its removal. The returned function holds the event by reference and
// the id by value, so the event must outlive it.
template <class Event, class Handler> std::function<void()> Listen(Event& event, Handler&& handler)
{
    const auto id = event.Add(std::forward<Handler>(handler));
    return [&event, id] { event.Remove(id); };
}
} // namespace

HeadlessBattle::HeadlessBattle(Options options, Output output)
    : _options(std::move(options)), _output(std::move(output))
{
}

HeadlessBattle::~HeadlessBattle()
{
    // Handlers go first: destroying the battle object may raise events, and they must not reach an
    // object that is being torn down.
    Unsubscribe();
    if (Engine::SceneObject* battle = _battle.Get())
        Engine::Object::DestroyImmediate(battle);
}

void HeadlessBattle::Line(const std::string& text) const
{
    const std::string line = "client " + _options.name + ": " + text;
    if (_output)
    {
        _output(line);
        return;
    }
    // Used when no output callback was given. The flush lets a process reading a pipe see each
    // line as it is written.
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Looked up afresh on each call. Null before Start and once the battle object is gone, so callers
// check the result.
GameFlowController* HeadlessBattle::Controller() const
{
    Engine::SceneObject* battle = _battle.Get();
    return battle != nullptr ? battle->GetComponent<GameFlowController>() : nullptr;
}

void HeadlessBattle::Start()
{
    if (AppConfig::Instance() == nullptr)
        AppConfig::SetInstance(std::make_unique<AppConfig>());
    AppConfig& config = *AppConfig::Instance();
    config.SetPlatform(RuntimeType::client);
    // The battle screen's parts, for the "Gameplayui" template the controller makes; the sprites and
    // font materials its templates name go through the content's catalogue.
    Engine::RegisterUIComponents();
    FrameWork::UI::RegisterToolkitComponents();
    FrameWork::ResourceLoader::InstallEngineAssetFields();
    config.Config().machine_ip = _options.address;
    config.Config().port = static_cast<decltype(config.Config().port)>(_options.port);
    // With a uid of 0 the mediator is left untouched.
    if (_options.uid != 0)
    {
        GameMediator::SetUserId(_options.uid);
        GameMediator::SetUserToken(_options.token);
        GameMediator::SetTicketId(_options.ticket);
        GameMediator::SetIsInit(true);
    }
    // Done before the battle object is built, so events raised while its components are being
    // added are already heard.
    Subscribe();

    // The phone's battle object; the controller comes last and starts the network.
    Engine::SceneObject* battle = Engine::SceneObject::Create("GameFlowController");
    // Set before the components are added, so a handler that runs during their creation can
    // already find the object through Controller().
    _battle = battle;
    auto* manager = battle->AddComponent<Corvid::Network::CorvidNetworkManager>();
    // The authenticator has to be linked before the controller is added, since the controller
    // starts the network that uses it.
    manager->authenticator = battle->AddComponent<CorvidLobbyUserAuthenticator>();
    battle->AddComponent<NetworkStart>();
    battle->AddComponent<Corvid::Network::CorvidNetworkView>();
    // The front end's results after each level and the battle, which go with the battle object.
    battle->AddComponent<BattleResultScreen>();
    battle->AddComponent<GameFlowController>();
}

// Stops the pilot and disposes the controller at most once. The battle object itself stays until
// the destructor. Callers set _outcome first, so that Frame does not later take the disposed
// controller for a battle played to its end.
void HeadlessBattle::Dispose()
{
    _pilot.Drive(false);
    if (GameFlowController* controller = Controller(); controller != nullptr && !controller->IsDisposed())
        controller->Dispose();
}

// Each handler captures this, and its remover goes into _unsubscribe. A new subscription must
// follow the same pattern, or it would still call this object after its destruction.
void HeadlessBattle::Subscribe()
{
    _unsubscribe.push_back(
        Listen(GameEventAdapter::OnAsyncSceneLoaded,
               [this]
               {
                   // Nothing here clears this flag again. It separates a link lost before any
                   // level was up, which ends the battle, from one lost later, which the
                   // controller may retry.
                   _levelLoaded = true;
                   _level = LevelResult{};
                   _levelPresentation.Reset();
                   const Engine::Scene* scene = Engine::Runtime::Get().Scenes().GetActiveScene();
                   Line("level loaded " + (scene != nullptr ? scene->Name() : std::string()));
               }));
    _unsubscribe.push_back(
        Listen(GameEventAdapter::OnClientAuthenticated, [this] { Line("authenticated"); }));
    _unsubscribe.push_back(Listen(GameEventAdapter::OnAuthResponseError,
                                  [this](int32_t code)
                                  {
                                      Line("authentication refused code=" + std::to_string(code));
                                      // The server removes a refused phone from the room; it has no battle.
                                      if (_outcome == Outcome::Running)
                                          _outcome = Outcome::Refused;
                                      Dispose();
                                  }));
    _unsubscribe.push_back(Listen(GameEventAdapter::OnClientCameraAnimation,
                                  [this]
                                  {
                                      Line("intro");
                                      // The timeline's first frame is on the camera two frames on.
                                      _screenPending = ScreenPhase::Intro;
                                      _introFrames = 2;
                                  }));
    _unsubscribe.push_back(Listen(GameEventAdapter::OnClientCount,
                                  [this]
                                  {
                                      Line("count");
                                      // One slot holds the pending phase, so a count that comes
                                      // within the intro's two frames takes its place.
                                      _screenPending = ScreenPhase::Count;
                                  }));
    // Keeps the server's latest time left, in seconds; the play line prints it beside the clock on
    // the screen.
    _unsubscribe.push_back(
        Listen(GameEventAdapter::OnGameTimeSync, [this](int32_t left) { _syncedTime = left; }));
    _unsubscribe.push_back(Listen(GameEventAdapter::OnClientGameStart,
                                  [this]
                                  {
                                      Line("game start");
                                      // Brings the counters up to date before the baseline is
                                      // taken; otherwise bytes that arrived since the last frame's
                                      // sample would count as traffic of the game's first seconds.
                                      SampleTraffic();
                                      _atGameStart = TrafficSoFar();
                                      _gameStartedAt = std::chrono::steady_clock::now();
                                      _startReportPending = true;
                                      _level = LevelResult{};
                                      // Level times run on engine time, while the traffic figures
                                      // use the steady clock.
                                      _level.startedAt = Engine::Time::TimeSinceStartAsDouble();
                                      // A start at 20.0 s puts the play report at the first frame
                                      // from 23.0 s on.
                                      _playReportAt = _level.startedAt + kPlayPictureDelay;
                                      _pilot.Drive(true);
                                  }));
    // Every arrival is passed on, since the own rank is counted from them. A null character counts
    // as somebody else's.
    _unsubscribe.push_back(Listen(GameEventAdapter::OnClientPlayerGoal, [this](IPlayer* character)
                                  { OnGoal(character != nullptr && character->isLocalPlayer()); }));
    _unsubscribe.push_back(Listen(GameEventAdapter::OnClientPlayerFinish,
                                  [this](bool isWin, bool)
                                  {
                                      _pilot.Drive(false);
                                      // The goal and the server's word may both tell it.
                                      if (_level.qualified >= 0)
                                          return;
                                      // Below zero is unknown, 0 is no and 1 is yes.
                                      _level.qualified = isWin ? 1 : 0;
                                      Line(std::string("finish qualified=") + (isWin ? "yes" : "no"));
                                  }));
    _unsubscribe.push_back(Listen(GameEventAdapter::OnClientLevelCompleted,
                                  [this](const std::string& result) { OnLevelOver(result); }));
    _unsubscribe.push_back(Listen(GameEventAdapter::OnClientGameOver, [this] { Line("game over"); }));
    _unsubscribe.push_back(Listen(GameUIBattleMessage::Shown, [this](const GameMessageStruct& message)
                                  { Line("battle message " + BattleMessageText(message)); }));
    _unsubscribe.push_back(Listen(GameEventAdapter::OnClientEnterObserve, [this] { Line("spectating"); }));
    _unsubscribe.push_back(Listen(GameEventAdapter::OnBeforeLoadScene,
                                  [this](const std::string& scene) { Line("next level " + scene); }));
    // The front end's part after the first level: the server names each next level, the phone loads it.
    _unsubscribe.push_back(Listen(GameEventAdapter::RequestClientLoadScene,
                                  [this](const std::string& scene, uint16_t id) { LoadLevel(scene, id); }));

    _unsubscribe.push_back(Listen(GameEventAdapter::OnDisconnected,
                                  [this](Corvid::Network::DisconnectCause cause)
                                  {
                                      Line(std::string("disconnected cause=") + DisconnectCauseName(cause));
                                      // A link lost before the first join, or after a level has
                                      // loaded, gets its line but does not end the battle here.
                                      if (_joinedOnce && !_levelLoaded && _outcome == Outcome::Running)
                                      {
                                          // No battle to go back to: the server stopped first.
                                          Line("link closed before the level loaded");
                                          _outcome = Outcome::ClosedBeforeLevel;
                                          Dispose();
                                      }
                                  }));
    _unsubscribe.push_back(Listen(GameEventAdapter::OnNetworkError,
                                  [this]
                                  {
                                      Line("network error");
                                      _pilot.Drive(false);
                                      // An outcome already set, such as Refused, is not
                                      // overwritten. The controller is not disposed here.
                                      if (_outcome == Outcome::Running)
                                          _outcome = Outcome::NetworkError;
                                  }));
}

void HeadlessBattle::Unsubscribe()
{
    for (const std::function<void()>& remove : _unsubscribe)
        remove();
    // Cleared so that a second call does not run the removers again.
    _unsubscribe.clear();
}

void HeadlessBattle::LoadLevel(const std::string& scene, uint16_t id)
{
    // The pilot rests while the scene changes; the next game start sets it going again.
    _pilot.Drive(false);
    Line("loading level " + std::to_string(id) + " " + scene);
    FrameWork::SceneLoaderParams load(scene);
    // Takes its own copy of the scene name, because the callback can run after this method has
    // returned and its reference parameter is gone.
    load.OnSuccess = [this, scene](Engine::Scene*)
    {
        // Reset on success and not at the request, so a failed load leaves the previous level's
        // result in place.
        _level = LevelResult{};
        _levelPresentation.Reset();
        Line("level loaded " + scene);
        // An eliminated phone watches the players still in once the level's rules have started.
        _spectatePending = _eliminated;
    };
    load.OnFailure = [this, scene] { Line("level " + scene + " did not load"); };
    FrameWork::SceneLoaderManager::Instance()->LoadSceneAsync(load);
}

// Derives the own rank from the order of goal events. If two others arrive first, the own arrival
// is the third and the rank is 3; arrivals after it still raise the count but leave the rank
// alone.
void HeadlessBattle::OnGoal(bool own)
{
    ++_level.arrivals;
    if (!own || _level.rank >= 0)
        return;
    _level.rank = _level.arrivals;
    // Without a game start there is nothing to measure from, and the finish time keeps its initial
    // value.
    if (_level.startedAt >= 0.0)
        _level.finish = Engine::Time::TimeSinceStartAsDouble() - _level.startedAt;
    _pilot.Drive(false);
    Line("goal rank=" + std::to_string(_level.rank) + " time=" + Seconds(_level.finish));
}

void HeadlessBattle::OnLevelOver(const std::string& result)
{
    _pilot.Drive(false);
    _screenPending = ScreenPhase::LevelOver;
    // Cancels a play report still waiting, so a level that ends within 3 s of its start gets no
    // "HUD play" line.
    _playReportAt = -1.0;
    // One picture of each level's result panel.
    _levelPicture = PanelPicture{};
    ++_levels;
    ReportGearStates();
    const char* qualified = _level.qualified < 0 ? "-" : (_level.qualified > 0 ? "yes" : "no");
    Line("level over" + LevelOverSummary(result));
    Line("result level=" + std::to_string(_levels) +
         " rank=" + (_level.rank >= 0 ? std::to_string(_level.rank) : std::string("-")) +
         " finish=" + Seconds(_level.finish) + " qualified=" + qualified + " grade=" + Grade());
}

// Counts the level's gear and how much of it has received its full state. An object counts as
// received only when every pack record's mask is completely set: of five objects with one bit
// missing in one of them, the line says "4 of 5".
void HeadlessBattle::ReportGearStates()
{
    int32_t served = 0;
    int32_t received = 0;
    for (const Corvid::Network::NetObject* object :
         Engine::Object::FindObjectsOfType<Corvid::Network::NetObject>())
    {
        // The level's own objects (scene views) that carry packed state; characters are not gear.
        const Corvid::Network::CorvidNetworkView* view =
            object->GetComponent<Corvid::Network::CorvidNetworkView>();
        // Keeps view ids from 1 to MAX_VIEW_IDS - 1.
        if (view == nullptr || view->ViewID() <= 0 || view->ViewID() >= CorvidNetwork::MAX_VIEW_IDS ||
            object->GetComponent<PlayerBase>() != nullptr || object->PackObjects().empty())
            continue;
        ++served;
        bool complete = true;
        for (const Corvid::Network::NetObject::PackObjRecord& record : object->PackObjects())
            complete = complete && record.readyMask.AllAreTrue();
        received += complete ? 1 : 0;
    }
    Line("gear states received " + std::to_string(received) + " of " + std::to_string(served));
}

// Tries the result's forms in order: empty gives nothing, then elimination, then teams, then the
// raw text on one line. It also sets _eliminated, which LoadLevel reads later, so it does more
// than build a string and must run for each level's result.
std::string HeadlessBattle::LevelOverSummary(const std::string& result)
{
    if (result.empty())
        return std::string();
    // The quoted field name picks the elimination form before any parsing. A text that has it but
    // does not parse falls through to the team form and then to the raw text.
    if (result.find("\"State\"") != std::string::npos)
    {
        if (std::optional<EliminateResultData> elimination = EliminateResultData::Parse(result))
        {
            int32_t in = 0;
            // Stays -1 when the phone is not in the list or its uid is not known yet.
            int32_t own = -1;
            for (const EliminateData& entry : elimination->Data)
            {
                in += entry.State == 0 ? 1 : 0;
                // The zero test keeps an unknown uid from matching an entry whose UID is 0.
                if (_uid != 0 && entry.PlayerData.UID == _uid)
                    own = entry.State;
            }
            // Once out, always out: a later level lists the phone as eliminated earlier.
            if (own > 0)
                _eliminated = true;
            // State 0 is still in, 1 went out in this level, and a higher one was out before it.
            const char* state = own < 0 ? "-" : (own == 0 ? "in" : (own == 1 ? "eliminated" : "out"));
            return " elimination players=" + std::to_string(elimination->Data.size()) +
                   " in=" + std::to_string(in) + " self=" + state +
                   " final=" + (elimination->IsFinal ? "yes" : "no");
        }
    }
    if (std::optional<TeamResistResultData> teams = TeamResistResultData::Parse(result))
    {
        std::string text = " competition round=" + std::to_string(teams->RoundCount) +
                           " final=" + (teams->IsFinal ? "yes" : "no") + " teams=";
        for (size_t i = 0; i < teams->Data.size(); ++i)
        {
            const TeamResistData& team = teams->Data[i];
            // Each team reads id:level/total, so team 2 with 30 points in this level and 80
            // overall gives "2:30/80".
            text += (i > 0 ? "," : "") + std::to_string(team.BattleTeamId) + ":" +
                    std::to_string(team.LevelScores) + "/" + std::to_string(team.Scores);
        }
        return text + " self team=" + (_team >= 0 ? std::to_string(_team) : std::string("-"));
    }
    return " result=" + OneLine(result);
}

// Turns the pending flags into lines and pictures, one frame step at a time. Each flag is cleared
// before its report, so a report comes once however many frames the state lasts.
void HeadlessBattle::WatchScreen()
{
    // Without a screen the flags stay set and wait for the first frame that has one.
    GameUIManager* ui = GameUIManager::singleton();
    if (ui == nullptr)
        return;
    // The events reach this battle before the screen: what they changed shows a frame later.
    if (Engine::SceneObject* waiting = ui->MatchObject.Get(); waiting != nullptr && waiting->ActiveSelf())
        if (const Engine::LabelBase* count = ui->matchingNumText.Get();
            count != nullptr && count->GetText() != _matching)
        {
            _matching = count->GetText();
            Line("HUD waiting matching=" + _matching);
        }
    const char* shown = ui->InterfaceShown() ? "shown" : "hidden";
    // The countdown runs only while the intro is pending, because the second test is skipped
    // otherwise. From 2, the first frame leaves 1 and the second reaches 0 and reports.
    if (_screenPending == ScreenPhase::Intro && --_introFrames <= 0)
    {
        _screenPending = ScreenPhase::None;
        const CorvidGameFlowManager* level = CorvidGameFlowManager::instance;
        const Engine::SceneObject* timeline = level != nullptr ? level->timeLine.Get() : nullptr;
        const Engine::Camera* camera = Engine::Camera::Main();
        const Engine::Vector3 at =
            camera != nullptr ? camera->GetTransform()->Position() : Engine::Vector3::Zero();
        Line(std::string("HUD intro timeline=") +
             (timeline != nullptr && timeline->ActiveInHierarchy() ? "playing" : "none") +
             (camera != nullptr ? FrameWork::Format(" camera at {0:0.00} {1:0.00} {2:0.00}", at.x, at.y, at.z)
                                : std::string(" camera=none")) +
             " interface=" + shown);
        ScreenPicture("intro");
    }
    if (_screenPending == ScreenPhase::Count)
    {
        _screenPending = ScreenPhase::None;
        const Engine::SceneObject* display = ui->CountDisplay();
        const Engine::SceneObject* mask = ui->BlackMask.Get();
        Line(std::string("HUD count display=") + (display != nullptr ? "shown" : "none") +
             " interface=" + shown + " mask=" + (mask != nullptr && mask->ActiveSelf() ? "on" : "off") +
             " waiting=" + (ui->WaitingRunning() ? "running" : "stopped"));
        // The line is written at once, but the picture waits in the next block until a number can
        // be seen, which may take several frames.
        _countPicturePending = true;
    }
    if (_countPicturePending && ShowsANumber(ui->CountDisplay()))
    {
        _countPicturePending = false;
        ScreenPicture("count");
    }
    // A negative time means no report is waiting.
    if (_playReportAt >= 0.0 && Engine::Time::TimeSinceStartAsDouble() >= _playReportAt)
    {
        _playReportAt = -1.0;
        const Engine::RichText* clock = ui->_gameCountingDownText.Get();
        // Minutes and seconds, as on the clock: 125 s gives "02:05". A negative value means no
        // time has come from the server.
        const std::string synced =
            _syncedTime < 0 ? std::string("-")
                            : FrameWork::Format("{0:00}:{1:00}", _syncedTime / 60, _syncedTime % 60);
        Line("HUD play clock=" + (clock != nullptr ? clock->GetText() : std::string("-")) +
             " synced=" + synced + " interface=" + shown);
        ScreenPicture("play");
    }
    if (_screenPending == ScreenPhase::LevelOver)
    {
        _screenPending = ScreenPhase::None;
        const GameFlowController* controller = Controller();
        const PlayerBase* local = controller != nullptr ? controller->LocalPlayer() : nullptr;
        // Distance along z from where the character was placed: placed at 4.0 and now at 19.5
        // gives 15.50. WatchCharacter sets the base again for each new character.
        const float forward = local != nullptr ? local->GetTransform()->Position().z - _placedZ : 0.0f;
        Line(std::string("HUD level over interface=") + shown + " item=" +
             (ui->ItemHeld() ? "held" : "empty") + FrameWork::Format(" forward={0:0.00}", forward) +
             " stick touches=" + std::to_string(_pilot.StickTouches()) +
             " jump taps=" + std::to_string(_pilot.JumpTaps()) + ResultLine(false));
    }
    const ResultPanel* standings = ResultPanelOf(true);
    // Seen once for the whole battle, whereas the level panel's picture is armed again by each
    // OnLevelOver.
    if (standings != nullptr && standings->Shown() && !_standingsSeen)
    {
        _standingsSeen = true;
        Line("HUD game over" + ResultLine(true));
    }
    WatchPanel(_levelPicture, ResultPanelOf(false), "level_over");
    WatchPanel(_standingsPicture, standings, "game_over");
}

// Takes one picture of a panel after it has been up without a break for kPanelPictureDelay. First
// seen at 50.0 s, it is pictured on the first frame from 50.6 s on; if it hides before that, the
// wait starts over.
void HeadlessBattle::WatchPanel(PanelPicture& picture, const ResultPanel* panel, const char* name)
{
    if (picture.taken)
        return;
    if (panel == nullptr || !panel->Shown())
    {
        // Drops the start time, so that an earlier, shorter showing does not count towards the
        // delay.
        picture.since = -1.0;
        return;
    }
    const double now = Engine::Time::TimeSinceStartAsDouble();
    if (picture.since < 0.0)
        picture.since = now;
    if (now - picture.since >= kPanelPictureDelay)
    {
        picture.taken = true;
        ScreenPicture(name);
    }
}

const BattleResultScreen* HeadlessBattle::Results() const
{
    const Engine::SceneObject* battle = _battle.Get();
    return battle != nullptr ? battle->GetComponent<BattleResultScreen>() : nullptr;
}

// The final panel is the battle's standings; the other one belongs to the level just ended.
const ResultPanel* HeadlessBattle::ResultPanelOf(bool final) const
{
    const BattleResultScreen* results = Results();
    if (results == nullptr)
        return nullptr;
    return final ? results->StandingsPanel() : results->LevelPanel();
}

std::string HeadlessBattle::ResultLine(bool final) const
{
    const BattleResultScreen* results = Results();
    const ResultPanel* panel = ResultPanelOf(final);
    // Also covers missing results: ResultPanelOf gives null without them, so results can be
    // dereferenced below.
    if (panel == nullptr || !panel->Shown())
        return final ? " standings=none" : " result=none";
    const LevelStandings& standings = results->Standings();
    // A rank of 0 or less means the phone has no place in the standings, and prints as "-".
    const int32_t rank = standings.ownRank;
    return std::string(final ? " standings=shown" : " result=shown") +
           " rank=" + (rank > 0 ? std::to_string(rank) : std::string("-")) +
           " of=" + std::to_string(standings.rows.size());
}

void HeadlessBattle::ScreenPicture(const std::string& name)
{
    // Pictures need both a directory and a callback that draws them; without either one the call
    // does nothing and uses up no number.
    if (_options.pictures.empty() || !_options.picture)
        return;
    // The number rises before the attempt, so a failed picture leaves a gap. For a client named
    // 1001 the first file is "1001_1_intro.png" if it shows the intro.
    const std::string path =
        _options.pictures + "/" + _options.name + "_" + std::to_string(++_pictureCount) + "_" + name + ".png";
    if (_options.picture(path))
        Line("picture " + path);
}

// Gives "-" at the first link that is missing: controller, character, player record, profile or
// grade.
std::string HeadlessBattle::Grade() const
{
    const GameFlowController* controller = Controller();
    PlayerBase* local = controller != nullptr ? controller->LocalPlayer() : nullptr;
    if (local == nullptr || !local->PlayerWrap())
        return "-";
    // Held in a local pointer so that the profile stays alive while the reference to its grade is
    // in use.
    const std::shared_ptr<PlayerBasicInfo> profile = local->PlayerWrap()->BasicInfo();
    if (!profile)
        return "-";
    const std::optional<std::string>& grade = profile->GameAppraise;
    return grade && !grade->empty() ? *grade : std::string("-");
}

// Runs the battle's per-frame work. The pilot's own step comes first and runs even without a
// controller; the rest needs one. WatchLevel and WatchCharacter copy values from the character
// that later lines use when it may already be gone.
void HeadlessBattle::Frame()
{
    _pilot.Frame(Engine::Time::TimeSinceStartAsDouble());
    GameFlowController* controller = Controller();
    if (controller == nullptr)
        return;
    // There is no local character before it is spawned or after it is removed, so the pilot
    // neither steers nor attacks then.
    if (PlayerBase* local = controller->LocalPlayer(); local != nullptr)
    {
        _pilot.Steer(local->GetTransform()->Position());
        _pilot.Attack(Engine::Time::TimeSinceStartAsDouble(), *local);
    }
    WatchRoom();
    WatchLevel(*controller);
    // Read every frame, because a link's counters can no longer be read once it is gone. What it
    // carried after the last sample is not counted.
    SampleTraffic();
    SampleCorrections();
    WatchCharacter();
    WatchScreen();
    // Written when the count rises. The assignment below also follows it back down, so a later
    // reconnect that starts again at 1 gets its line too.
    if (controller->RetryCount() > _retries)
        Line("reconnect try " + std::to_string(controller->RetryCount()) + " of " +
             std::to_string(GameFlowController::MAX_RETRY_COUNT));
    _retries = controller->RetryCount();
    // Needs both: a game over whose controller is still running has more to do, and a controller
    // disposed after a refusal has already changed _outcome.
    if (_outcome == Outcome::Running && controller->IsGameOver() && controller->IsDisposed())
    {
        Line("disposed");
        _outcome = Outcome::Over;
    }
}

// Remembers the phone's uid and team for the result lines, and starts the spectating of an
// eliminated phone when the level is ready for it.
void HeadlessBattle::WatchLevel(GameFlowController& controller)
{
    if (PlayerBase* local = controller.LocalPlayer(); local != nullptr)
    {
        if (const std::shared_ptr<PlayerWrapper>& record = local->PlayerWrap())
        {
            _uid = record->UID();
            _team = record->BattleTeamId();
        }
    }
    if (!_spectatePending)
        return;
    auto* flow = dynamic_cast<CorvidGameFlowManager*>(controller.GameFlow());
    // Tried again every frame until the level's rules have finished their set-up.
    if (flow == nullptr || !flow->IsInitCompleted())
        return;
    // Cleared before the call, so observing starts once for each loaded level.
    _spectatePending = false;
    flow->StartObserving();
}

void HeadlessBattle::WatchRoom()
{
    const bool inRoom = CorvidNetwork::InRoom();
    // Acts on the change from outside to inside. A rejoin writes the line again but keeps
    // _firstJoin, so the average in ReportTraffic also spans the time without a link.
    if (inRoom && !_inRoom)
    {
        if (!_joinedOnce)
            _firstJoin = std::chrono::steady_clock::now();
        _joinedOnce = true;
        Line("joined actor=" + std::to_string(CorvidNetwork::LocalActorNumber()));
    }
    _inRoom = inRoom;
}

namespace
{
// IPv4 and UDP headers: what each datagram adds on the phone's link.
constexpr double kDatagramHeaderBytes = 28.0;
// The crowded start of a level that the first traffic figure covers.
constexpr double kStartTrafficSeconds = 10.0;

// Adds the headers to the payload and turns bytes into kilobits. 10000 bytes in 100 datagrams over
// 1 s give (10000 + 2800) * 8 / 1000 = 102.4. The lower bound on the time avoids a division by
// zero.
double KilobitsPerSecond(uint64_t bytes, uint64_t datagrams, double seconds)
{
    return (static_cast<double>(bytes) + kDatagramHeaderBytes * static_cast<double>(datagrams)) * 8.0 / 1000.0 /
           std::max(1e-3, seconds);
}
} // namespace

// Adds the current link's counters to the sum of the links before it, so a reconnect does not set
// the totals back.
HeadlessBattle::Traffic HeadlessBattle::TrafficSoFar() const
{
    return {_earlierLinks.bytesDown + _linkTraffic.bytesDown, _earlierLinks.bytesUp + _linkTraffic.bytesUp,
            _earlierLinks.datagramsDown + _linkTraffic.datagramsDown,
            _earlierLinks.datagramsUp + _linkTraffic.datagramsUp};
}

void HeadlessBattle::SampleTraffic()
{
    Corvid::Network::NetworkingClient* client = CorvidNetwork::NetworkingClient();
    const Corvid::Network::EnetClientConnection* link =
        client != nullptr && client->GameServerPeer ? client->GameServerPeer->EnetConnection() : nullptr;
    // Between two links the last sample stands, and the totals do not move.
    if (link != nullptr)
    {
        // A new link counts from zero, so the old link's last sample is first added to the earlier
        // ones. With 5000 bytes on the first link and 300 on the second, the total is 5300.
        if (link != _link)
        {
            // Must come before _linkTraffic is cleared, because TrafficSoFar reads it.
            _earlierLinks = TrafficSoFar();
            _linkTraffic = {};
            _link = link;
        }
        // These are running totals of the link, so they replace the last sample and are not added
        // to it.
        _linkTraffic = {link->BytesReceivedTotal(), link->BytesSentTotal(), link->DatagramsReceivedTotal(),
                        link->DatagramsSentTotal()};
    }
    if (!_startReportPending)
        return;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - _gameStartedAt).count();
    // Checked once a frame, so the span can run a little over ten seconds; the rates below divide
    // by the measured time and not by the constant.
    if (seconds < kStartTrafficSeconds)
        return;
    _startReportPending = false;
    // Subtracting the totals at the game start leaves out the traffic of joining and loading.
    const Traffic now = TrafficSoFar();
    Line(FrameWork::Format("traffic in the first {0:0} s of play down={1:0.0} kbit/s up={2:0.0} kbit/s with IP and "
                           "UDP headers",
                           kStartTrafficSeconds,
                           KilobitsPerSecond(now.bytesDown - _atGameStart.bytesDown,
                                             now.datagramsDown - _atGameStart.datagramsDown, seconds),
                           KilobitsPerSecond(now.bytesUp - _atGameStart.bytesUp,
                                             now.datagramsUp - _atGameStart.datagramsUp, seconds)));
}

void HeadlessBattle::ReportTraffic()
{
    // Without a join there is no _firstJoin to measure from.
    if (!_joinedOnce)
        return;
    SampleTraffic();
    const double seconds =
        std::max(1e-3, std::chrono::duration<double>(std::chrono::steady_clock::now() - _firstJoin).count());
    const Traffic total = TrafficSoFar();
    // The B/s figures are payload alone, while the figures in brackets include the datagram
    // headers, so they cannot be converted into each other directly.
    Line(FrameWork::Format("traffic down={0:0} B/s up={1:0} B/s over {2:0.0} s (IP down={3:0.0} kbit/s up={4:0.0} "
                           "kbit/s)",
                           static_cast<double>(total.bytesDown) / seconds,
                           static_cast<double>(total.bytesUp) / seconds, seconds,
                           KilobitsPerSecond(total.bytesDown, total.datagramsDown, seconds),
                           KilobitsPerSecond(total.bytesUp, total.datagramsUp, seconds)));
}

// Keeps correction causes across behaviours, as SampleTraffic does for links: _causes sums the
// finished ones, _causesNow holds the latest reading of the current one, and a total is the two
// added together.
void HeadlessBattle::SampleCorrections()
{
    const GameFlowController* controller = Controller();
    PlayerBase* local = controller != nullptr ? controller->LocalPlayer() : nullptr;
    const PlayerCommandController* commands =
        local != nullptr ? local->GetComponent<PlayerCommandController>() : nullptr;
    // No character, no new reading: the last one is kept until a new behaviour folds it into the
    // sum.
    if (commands == nullptr)
        return;
    const PlayerCommandController::CorrectionCauses& now = commands->Causes();
    // A new behaviour (a reconnect, the next level) starts from nothing, perhaps at an old address.
    if (commands != _causesOf || now.corrections < _causesNow.corrections)
    {
        _causes.corrections += _causesNow.corrections;
        _causes.state += _causesNow.state;
        _causes.position += _causesNow.position;
        _causes.velocity += _causesNow.velocity;
        _causes.rotation += _causesNow.rotation;
        _causes.control += _causesNow.control;
        _causesOf = commands;
    }
    // Replaced after the fold above, which still needs the old reading.
    _causesNow = now;
}

void HeadlessBattle::ReportCorrections()
{
    const Corvid::Network::CommandScheduler* scheduler =
        Corvid::Network::CommandScheduler::Of(Corvid::Network::NetMaster::single);
    // No line when the phone never joined or the scheduler is gone, so this has to be called while
    // the network objects still exist.
    if (!_joinedOnce || scheduler == nullptr)
        return;
    SampleCorrections();
    // Simulated time, not wall time: 3000 ticks of 0.02 s are 60 s, and 30 corrections over them
    // give 0.50 per second.
    const double seconds = static_cast<double>(scheduler->SimulatedTicks()) * Engine::Time::FixedDeltaTime();
    const double perSecond = seconds > 0.0 ? static_cast<double>(scheduler->Corrections()) / seconds : 0.0;
    // The total comes from the scheduler, while the causes come from the sampled behaviours.
    Line(FrameWork::Format("corrections {0} over {1:0.0} s ({2:0.00} per second)", scheduler->Corrections(),
                           seconds, perSecond) +
         " state=" + std::to_string(_causes.state + _causesNow.state) +
         " position=" + std::to_string(_causes.position + _causesNow.position) +
         " velocity=" + std::to_string(_causes.velocity + _causesNow.velocity) +
         " rotation=" + std::to_string(_causes.rotation + _causesNow.rotation) +
         " control=" + std::to_string(_causes.control + _causesNow.control));
}

// Reports each new local character once, told apart by its view id. A character made for the next
// level or after a reconnect has its line written again if its id differs.
void HeadlessBattle::WatchCharacter()
{
    const GameFlowController* controller = Controller();
    PlayerBase* local = controller != nullptr ? controller->LocalPlayer() : nullptr;
    const Corvid::Network::CorvidNetworkView* view =
        local != nullptr ? Corvid::Network::CorvidNetworkView::Get(*local->GetSceneObject()) : nullptr;
    const int32_t viewId = view != nullptr ? view->ViewID() : 0;
    // An id of 0 means the view has none yet; the check is repeated next frame.
    if (viewId == 0 || viewId == _characterView)
        return;
    _characterView = viewId;
    if (const std::shared_ptr<PlayerWrapper>& record = local->PlayerWrap())
        _uid = record->UID();
    const Engine::Vector3 at = local->GetTransform()->Position();
    // The base for the forward distance in the level-over line.
    _placedZ = at.z;
    const Corvid::Network::CorvidNetworkManager* manager = Corvid::Network::CorvidNetworkManager::singleton();
    Line("character placed start=" +
         (manager != nullptr ? std::to_string(manager->clientStartPositionIndex) : "-") +
         FrameWork::Format(" at {0:0.00} {1:0.00} {2:0.00}", at.x, at.y, at.z));
}

} // namespace Wobbly
