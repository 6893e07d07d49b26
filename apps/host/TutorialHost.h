// The host: one process that is the battle's authority and its only player, for the tutorial level. It
// composes the battle object of every battle program in role host (the network start's host start: the
// embedded game server with the battle room, joined through the in-memory client), with the
// new-user-guide flag on, so that the match is the new-user guide level; the battle controller loads the
// level, places the local character and brings up the battle interface; the host adds the tutorial's
// presenter once the level has loaded. The pilot (TutorialPilot) plays it through touches. Lines,
// "host <user>: <event>":
//
//   host 1001: gateway open wss://127.0.0.1:4430/gate  (with --gateway, once its link is up)
//   host 1001: joined actor=1
//   host 1001: level loaded Level_20_art
//   host 1001: character placed at 0.00 1.00 2.00
//   host 1001: step 10001 user=1                    (one per step report, in order)
//   host 1001: progress saved 1                     (with --progress: each save of the stand-in)
//   host 1001: pilot room=1 point=3 at 40.0 0.7 15.2  (every 20 s of game time)
//   host 1001: room 1 timeline in 2.50 s            (a room's timeline starts: in, out, or middle N)
//   host 1001: room 1 entered after its in timeline 2.52 s  (room 0, entered at once: "room 0 entered")
//   host 1001: room 1 exited
//   host 1001: picture <path>                       (the first dialogue, banner and black mask, play,
//                the level's result panel and the final standings, each with its widget tree beside it)
//   host 1001: finish report battle=... level=20 ... record uid=1001 win=1 accomplish=1 ... (to the gateway)
//   host 1001: game over
//   host 1001: gateway answered the finish report: battle=... level=20 ... record uid=1001 win=1 ...
//   host 1001: pilot taps=.. slides=.. attacks=.. items=.. jumps=.. stick frames=..
//
// Main thread only.
#pragma once

#include "apps/host/GatewayLink.h"
#include "apps/host/TutorialPilot.h"
#include "engine/scene/Ref.h"
#include "match/common/GameEventAdapter.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{
class SceneObject;
}

namespace Wobbly
{

class BattleServices;
class GameFlowController;

class TutorialHost
{
public:
    // The tutorial presenter's interface, made once the level scene has loaded.
    static constexpr const char* kPresenterTemplate = "tutorial/TextScriptUI";

    struct Options
    {
        uint64_t user = 1001;
        // The saved progress the lobby would hold; none: no hot-fix domain (no resume, no saves).
        std::optional<int32_t> progress;
        // The gateway's wss address; empty: the finish report is not sent.
        std::string gateway;
        // The host's game port (the embedded server also takes phones); 0: a free one.
        int32_t port = 0;
        // Pictures of the first dialogue, banner and black mask and of the battle screen's phases; empty:
        // none.
        std::string pictures;
        std::function<bool(const std::string& path)> picture;
    };
    using Output = std::function<void(const std::string& line)>;

    explicit TutorialHost(Options options, Output output = {});
    ~TutorialHost();
    TutorialHost(const TutorialHost&) = delete;
    TutorialHost& operator=(const TutorialHost&) = delete;

    // The configuration, the stand-ins, the gateway link and the battle object; false when a part
    // refused to start (logged).
    bool Start();
    // The gateway link is up (or none was asked for): the battle may begin.
    bool GatewayReady() const;
    // Once a frame, before the engine frame.
    void Frame(double now);
    // Game over was seen, and the report had its time to leave (with a gateway: until it answered, at
    // most 10 s of wall time).
    bool Over() const { return _over; }
    bool GameOverSeen() const { return _gameOverAt >= 0.0; }
    GameFlowController* Controller() const;
    TutorialPilot& Pilot() { return _pilot; }
    void Report();
    void Stop();

private:
    void Line(const std::string& text) const;
    static void LoadTexts();
    struct ScreenPicture
    {
        double since = -1.0;
        bool taken = false;
    };
    void WatchScreen(double now);
    // A line when a room's timeline starts and when the room reports entered and exited.
    void WatchRooms(double now);
    // Over once the gateway answered the finish report, or after a bounded wait.
    void AwaitReportAnswer(double now);
    void Picture(const std::string& name);

    Options _options;
    Output _output;
    TutorialPilot _pilot;
    GatewayLink _gateway;
    std::unique_ptr<BattleServices> _services;
    Engine::Ref<Engine::SceneObject> _battle;
    Engine::Ref<Engine::SceneObject> _presenter;
    bool _joined = false;
    bool _levelLoaded = false;
    bool _placed = false;
    ScreenPicture _dialogPicture;
    ScreenPicture _bannerPicture;
    ScreenPicture _maskPicture;
    ScreenPicture _countPicture;
    ScreenPicture _playPicture;
    ScreenPicture _levelOverPicture;
    ScreenPicture _gameOverPicture;
    bool _gameStarted = false;
    EventSubscriptions _hub;
    int32_t _pictureCount = 0;
    int32_t _finishReports = 0;
    double _gameOverAt = -1.0;
    std::chrono::steady_clock::time_point _gameOverWall;
    double _nextPilotLine = 0.0;
    struct RoomWatch
    {
        const void* timeline = nullptr;
        double inStarted = -1.0;
        float inLength = 0.0f;
        bool entered = false;
        bool exited = false;
    };
    std::vector<RoomWatch> _rooms;
    bool _over = false;
};

// A free UDP port on the loopback address, or 0.
int32_t FreeUdpPort();

} // namespace Wobbly
