// The host's player: a person's thumbs on the tutorial's screen, played only as touches through the
// engine's touch script, so that everything it does goes through the interface model. Once a frame it
// looks at what the screen shows and acts as a new player would:
//
//   - the click zone shown: a tap on it (one tap per showing, then a pause);
//   - the slide hint shown: a drag from its point to the right, once per showing;
//   - the attack hint shown: a tap on the attack button; the item hint shown: a tap on the item button
//     (again only while the hint stays up kHintRepeat later);
//   - while the screen's move control is on: the finger on the joystick, pushed toward the next point of
//     the route the level authors for it (object "PilotRoute": one child per room, "Room0" to "Room4",
//     each with its points in order; a point whose name starts with "Jump" is jumped at, and one named
//     "WaitGuide<n>..." is walked to and then held until the guide stands still at its road point n or
//     later, as a person waits for the guide before going on).
//
// The stick's axes are turned by the walker's reference heading (its camera's, or its own), as the walker
// reads them. Main thread only.
#pragma once

#include "apps/common/StickFinger.h"
#include "engine/math/Vector3.h"
#include "engine/ui/TouchScript.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Wobbly
{

class TutorialPilot
{
public:
    static constexpr const char* kRouteObject = "PilotRoute";
    // A point counts as reached this close (horizontally).
    static constexpr float kReach = 0.6f;
    // Inside this distance of its point the stick pushes less, down to the part below at the point (the
    // walker takes no push under half the stick): the walker turns with a delay, and at full speed it
    // would circle a point it comes upon from the side.
    static constexpr float kSlowDistance = 2.5f;
    static constexpr float kSlowestPush = 0.6f;
    // The jump is pressed this close before a jump point.
    static constexpr float kJumpReach = 1.2f;
    // The guide counts as arrived after standing this long (game seconds) this close to its road point.
    static constexpr double kGuideStill = 0.5;
    static constexpr float kGuideAtPoint = 1.0f;
    // A hinted button is pressed again after this long (game seconds) while its hint stays up.
    static constexpr double kHintRepeat = 2.0;
    // Between two taps on the same widget, in seconds of game time.
    static constexpr double kTapPause = 0.6;
    // A character moved this far in one frame was teleported (the rooms lie 40 apart): the route is
    // picked again.
    static constexpr float kTeleportDistance = 10.0f;

    struct Point
    {
        Engine::Vector3 position;
        bool jump = false;
        // The guide's road point to wait for; -1: none.
        int32_t waitGuide = -1;
    };
    using Route = std::vector<Point>;

    // Reads the level's route; the routes of the rooms in order.
    void ReadRoute();
    void SetRoutes(std::vector<Route> routes) { _routes = std::move(routes); }
    const std::vector<Route>& Routes() const { return _routes; }

    // Once a frame, before the engine frame, with the game time, the local character's position (none:
    // it only taps) and the forward direction its walker turns the stick by.
    void Frame(double now, const Engine::Vector3* character, Engine::Vector3 reference);

    // The stick's axes for a world direction seen by a camera of that heading (degrees about up).
    static void StickAxes(Engine::Vector3 direction, float cameraYaw, float& horizontal, float& vertical);

    // What it has done, for the host's lines.
    int32_t Taps() const { return _taps; }
    int32_t Slides() const { return _slides; }
    int32_t Attacks() const { return _attacks; }
    int32_t ItemUses() const { return _itemUses; }
    int32_t Jumps() const { return _jumps; }
    int32_t StickFrames() const { return _stickFrames; }
    // The room and point the stick heads for; -1 when none.
    int32_t RouteRoom() const { return _room; }
    int32_t RoutePoint() const { return _point; }

private:
    static constexpr int kStickFinger = 0;
    static constexpr int kTapFinger = 1;
    static constexpr int kSlideFinger = 2;
    static constexpr float kStickReachPart = 0.9f;

    void TapWidgets(double now);
    void Slide();
    void Steer(double now, const Engine::Vector3& at, Engine::Vector3 reference);
    void PickRoute(const Engine::Vector3& at);
    void LiftStick();
    static bool GuideArrived(int32_t roadPoint);
    bool Tap(double now, double& last, Engine::Vector3 at);

    Engine::TouchScript _touches;
    StickFinger _stick{_touches, kStickFinger, kStickReachPart};
    std::vector<Route> _routes;
    int32_t _room = -1;
    int32_t _point = -1;
    bool _waiting = false;
    double _guideStillSince = -1.0;
    Engine::Vector3 _last;
    bool _hasLast = false;
    bool _slideShown = false;
    bool _jumped = false;
    double _lastZoneTap = -1.0;
    double _lastAttack = -1.0;
    double _lastItem = -1.0;
    double _lastJump = -1.0;
    int32_t _taps = 0;
    int32_t _slides = 0;
    int32_t _attacks = 0;
    int32_t _itemUses = 0;
    int32_t _jumps = 0;
    int32_t _stickFrames = 0;
};

} // namespace Wobbly
