// The battle of the headless client: the phone's battle object in role client (network manager,
// authenticator, network start, view, battle controller), which connects to the battle server, joins
// its room, loads the level scene, authenticates when the server asks for it, places the own "Player4"
// character at the start point the server assigned and reconnects after a drop; the scripted pilot
// runs the character toward the goal once the level starts. What the phone hears is written as one
// line per event, "client <name>: <event>", for people and for the multi-process tests:
//
//   client 1001: joined actor=3
//   client 1001: level loaded level_1_art
//   client 1001: authenticated                      (or: authentication refused code=1, and the end)
//   client 1001: character placed start=2 at 0.00 1.00 -8.00
//   client 1001: intro                              (the level's camera intro begins)
//   client 1001: HUD intro timeline=playing camera at 0.00 19.00 -20.25 interface=hidden
//                (its first frame on the main camera; the picture "intro")
//   client 1001: count
//   client 1001: game start
//   client 1001: goal rank=1 time=21.46 s           (its own arrival; the first through is rank 1)
//   client 1001: bombs 1/1                          (item battle: its stock over its maximum, on change)
//   client 1001: jump and attack off                (bulb levels: the buttons, on change)
//   client 1001: battle message Attack trigger=Ada targets=Bo effect=-1   (each one its feed shows;
//                trigger=- for none, " combined" when the feed merged it with the hit that caused it)
//   client 1001: finish qualified=yes               (qualified=no for a loser)
//   client 1001: gear states received 22 of 22      (the level's gear objects with packed state, and
//                those whose every packed field came in the server's state frames, at level over)
//   client 1001: level over                         (with " result=<text>" when the server sent one)
//   client 1001: result level=1 rank=1 finish=21.46 s qualified=yes grade=-
//   client 1001: HUD level over interface=hidden ... result=shown rank=3 of=20  (the result panel: the own
//                place among the standings the phone knows; "result=none" without the panel)
//   client 1001: game over
//   client 1001: HUD game over standings=shown rank=3 of=20   (the final standings panel)
//   client 1001: disposed
//   client 1001: disconnected cause=DisconnectByServerLogic
//   client 1001: reconnect try 1 of 3
//   client 1001: network error
//   client 1001: link closed before the level loaded  (the server stopped before the battle began)
//   client 1001: traffic in the first 10 s of play down=139.2 kbit/s up=24.0 kbit/s with IP and UDP headers
//   client 1001: traffic down=5230 B/s up=1410 B/s over 96.2 s (IP down=44.1 kbit/s up=13.2 kbit/s)
//                (at the end: what the link counted, ENet's bytes and then with each datagram's headers)
//   client 1001: corrections 12 over 40.2 s (0.30 per second) state=2 position=9 velocity=12 rotation=0 control=0
//                (at the end: the corrections of the phone's predictions over the ticks it predicted,
//                and of its own character's, the checks the corrected tick failed)
//
// rank and finish are what the phone saw: its place among the arrivals it was told of and the time
// from its game start; a character that did not arrive has "-". grade is its record's final grade
// when the phone has one, else "-".
//
// Main thread only.
#pragma once

#include "apps/client/HeadlessLevelPresentation.h"
#include "apps/client/ScriptedPilot.h"
#include "engine/scene/Ref.h"
#include "player/commands/PlayerCommandController.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class SceneObject;
}

namespace Wobbly
{

class GameFlowController;
class ResultPanel;
class BattleResultScreen;

class HeadlessBattle
{
public:
    enum class Outcome
    {
        // The battle goes on.
        Running,
        // Game over, and the battle's objects were disposed 5 s later.
        Over,
        // The server could not be reached again after a drop (three tries).
        NetworkError,
        // The server refused the authentication (and removes the phone from its room).
        Refused,
        // The link closed after the join but before the level scene loaded: the server stopped before
        // the battle began for this phone.
        ClosedBeforeLevel,
    };

    struct Options
    {
        // The name in the output lines.
        std::string name;
        std::string address = "127.0.0.1";
        int port = 4296;
        // The session the lobby front end would hand over (GameMediator); uid 0: none.
        uint64_t uid = 0;
        std::string token;
        std::string ticket;
        // Pictures of the screen at the intro's first frame, the count-down, 3 s into play, at level over
        // and at game over go to this folder through `picture` (path → written); empty: none.
        std::string pictures;
        std::function<bool(const std::string& path)> picture;
    };

    // Writes each line; stdout when not set.
    using Output = std::function<void(const std::string& line)>;

    explicit HeadlessBattle(Options options, Output output = {});
    ~HeadlessBattle();
    HeadlessBattle(const HeadlessBattle&) = delete;
    HeadlessBattle& operator=(const HeadlessBattle&) = delete;

    // The configuration (role client, the server's address and port), the session and the battle
    // object; the controller connects once its start routine runs.
    void Start();
    // Once a frame, before the engine frame.
    void Frame();
    // Ends the battle at once (leaves the room, no reconnect).
    void Dispose();
    // The traffic line: the bytes the game-server link counted down and up (every link of the battle,
    // reconnects included) per second since the first join.
    void ReportTraffic();
    // The corrections line.
    void ReportCorrections();

    Outcome GetOutcome() const { return _outcome; }
    GameFlowController* Controller() const;
    ScriptedPilot& Pilot() { return _pilot; }

private:
    // A result panel's picture: since when it shows (-1: not shown), and whether it was taken.
    struct PanelPicture
    {
        double since = -1.0;
        bool taken = false;
    };
    struct LevelResult
    {
        int32_t arrivals = 0;
        int32_t rank = -1;
        double startedAt = -1.0;
        double finish = -1.0;
        // -1 unknown, 0 lost, 1 qualified.
        int32_t qualified = -1;
    };

    void Line(const std::string& text) const;
    void Subscribe();
    void Unsubscribe();
    void WatchRoom();
    void SampleTraffic();
    void SampleCorrections();
    void WatchCharacter();
    void LoadLevel(const std::string& scene, uint16_t id);
    void WatchLevel(GameFlowController& controller);
    // The level result as one line's tail: the phone's own elimination state, or the team scores.
    std::string LevelOverSummary(const std::string& result);
    void OnGoal(bool own);
    void OnLevelOver(const std::string& result);
    void ReportGearStates();
    // One "HUD ..." line per phase of the battle screen, with what it shows, and its pictures.
    void WatchScreen();
    void ScreenPicture(const std::string& name);
    void WatchPanel(PanelPicture& picture, const ResultPanel* panel, const char* name);
    const BattleResultScreen* Results() const;
    const ResultPanel* ResultPanelOf(bool final) const;
    // " result=shown rank=3 of=20" (the level's panel) or " standings=shown ..." (the final one).
    std::string ResultLine(bool final) const;
    std::string Grade() const;

    Options _options;
    Output _output;
    ScriptedPilot _pilot;
    HeadlessLevelPresentation _levelPresentation{[this](const std::string& text) { Line(text); }};
    Engine::Ref<Engine::SceneObject> _battle;
    Outcome _outcome = Outcome::Running;
    LevelResult _level;
    int32_t _levels = 0;
    bool _joinedOnce = false;
    bool _levelLoaded = false;
    bool _inRoom = false;
    int32_t _retries = 0;
    int32_t _characterView = 0;
    uint64_t _uid = 0;
    int32_t _team = -1;
    bool _eliminated = false;
    bool _spectatePending = false;
    std::vector<std::function<void()>> _unsubscribe;
    // What the links counted: bytes of ENet's datagrams and the datagrams, each way.
    struct Traffic
    {
        uint64_t bytesDown = 0;
        uint64_t bytesUp = 0;
        uint64_t datagramsDown = 0;
        uint64_t datagramsUp = 0;
    };
    Traffic TrafficSoFar() const;
    // Totals of the links before the current one, the current link and its last counts.
    Traffic _earlierLinks;
    const void* _link = nullptr;
    Traffic _linkTraffic;
    std::chrono::steady_clock::time_point _firstJoin;
    // The first seconds of each level's play (the crowded start): the counts at its game start.
    Traffic _atGameStart;
    std::chrono::steady_clock::time_point _gameStartedAt;
    bool _startReportPending = false;
    // The own character's correction causes: those of characters before the current one, the current
    // one's behaviour (compared, never read once gone) and its last counts.
    PlayerCommandController::CorrectionCauses _causes;
    const void* _causesOf = nullptr;
    PlayerCommandController::CorrectionCauses _causesNow;
    // The battle screen's phases as the phone saw them.
    enum class ScreenPhase
    {
        None,
        Intro,
        Count,
        Play,
        LevelOver,
    };
    ScreenPhase _screenPending = ScreenPhase::None;
    std::string _matching;
    int32_t _syncedTime = -1;
    double _playReportAt = -1.0;
    // When the count's picture is due (game seconds); -1: none.
    bool _countPicturePending = false;
    PanelPicture _levelPicture;
    PanelPicture _standingsPicture;
    bool _standingsSeen = false;
    int32_t _pictureCount = 0;
    int32_t _introFrames = 0;
    float _placedZ = 0.0f;
};

} // namespace Wobbly
