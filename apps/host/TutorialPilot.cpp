#include "apps/host/TutorialPilot.h"

#include "apps/host/TutorialScreen.h"
#include "engine/camera/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "modes/tutorial/CorvidGameFlowManager_Newbie.h"
#include "modes/tutorial/GuideCharacterInput.h"
#include "ui/hud/GameUIManager.h"
#include "ui/hud/Joystick.h"
#include "ui/toolkit/UIButton.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace Wobbly
{

namespace
{
constexpr float kDegrees = 57.29578f;

float Flat(Engine::Vector3 a, Engine::Vector3 b)
{
    const float x = a.x - b.x;
    const float z = a.z - b.z;
    return std::sqrt(x * x + z * z);
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}
} // namespace

void TutorialPilot::ReadRoute()
{
    _routes.clear();
    _room = -1;
    _point = -1;
    Engine::SceneObject* route = Engine::SceneObject::Find(kRouteObject);
    if (route == nullptr)
        return;
    Engine::Transform* rooms = route->GetTransform();
    for (int32_t r = 0; r < rooms->ChildCount(); ++r)
    {
        Engine::Transform* room = rooms->GetChild(r);
        Route points;
        for (int32_t p = 0; p < room->ChildCount(); ++p)
        {
            Engine::Transform* point = room->GetChild(p);
            const std::string& name = point->GetSceneObject()->GetName();
            int32_t waitGuide = -1;
            if (StartsWith(name, "WaitGuide"))
            {
                const char* digits = name.data() + 9;
                std::from_chars(digits, name.data() + name.size(), waitGuide);
            }
            points.push_back({point->Position(), StartsWith(name, "Jump"), waitGuide});
        }
        _routes.push_back(std::move(points));
    }
}

void TutorialPilot::StickAxes(Engine::Vector3 direction, float cameraYaw, float& horizontal, float& vertical)
{
    const float yaw = cameraYaw / kDegrees;
    const Engine::Vector3 forward(std::sin(yaw), 0.0f, std::cos(yaw));
    const Engine::Vector3 right(std::cos(yaw), 0.0f, -std::sin(yaw));
    horizontal = direction.x * right.x + direction.z * right.z;
    vertical = direction.x * forward.x + direction.z * forward.z;
    const float length = std::sqrt(horizontal * horizontal + vertical * vertical);
    if (length < 1e-4f)
    {
        horizontal = 0.0f;
        vertical = 0.0f;
        return;
    }
    horizontal /= length;
    vertical /= length;
}

bool TutorialPilot::Tap(double now, double& last, Engine::Vector3 at)
{
    if (last >= 0.0 && now - last < kTapPause)
        return false;
    last = now;
    _touches.Tap(kTapFinger, {at.x, at.y});
    return true;
}

void TutorialPilot::Frame(double now, const Engine::Vector3* character, Engine::Vector3 reference)
{
    TapWidgets(now);
    Slide();
    if (character != nullptr)
        Steer(now, *character, reference);
    else
        LiftStick();
    _touches.Step();
}

void TutorialPilot::TapWidgets(double now)
{
    // One finger taps: the click zone first (a dialogue waits on it), then the hinted buttons.
    if (const std::optional<Engine::Vector3> zone = TutorialScreen::ClickZone())
    {
        if (Tap(now, _lastZoneTap, *zone))
            ++_taps;
        return;
    }
    GameUIManager* ui = GameUIManager::singleton();
    if (ui == nullptr)
        return;
    // A hinted button is pressed, and pressed again only when the hint is still up a while later, as a
    // person would: an attack lunges, so quick repeats would carry the character past where it waits.
    if (TutorialScreen::AttackHintShown() && ui->EnableAttack() &&
        (_lastAttack < 0.0 || now - _lastAttack >= kHintRepeat) && Tap(now, _lastAttack, ui->AttackBtnPos()))
    {
        ++_attacks;
        return;
    }
    if (TutorialScreen::ItemHintShown() && ui->ItemButton.Get() != nullptr &&
        (_lastItem < 0.0 || now - _lastItem >= kHintRepeat) &&
        Tap(now, _lastItem, ui->ItemButton->GetTransform()->Position()))
        ++_itemUses;
}

void TutorialPilot::Slide()
{
    const std::optional<Engine::Vector3> from = TutorialScreen::SlidePoint();
    if (!from)
    {
        _slideShown = false;
        return;
    }
    if (_slideShown)
        return;
    _slideShown = true;
    ++_slides;
    // A person's drag: down on the point, a steady stroke to the right, up.
    const Engine::Vector2 start(from->x, from->y);
    _touches.Press(kSlideFinger, start)
        .Move(kSlideFinger, {start.x + 120.0f, start.y}, 10)
        .Move(kSlideFinger, {start.x + 360.0f, start.y + 10.0f}, 20)
        .Hold(kSlideFinger, 2)
        .Release(kSlideFinger);
}

void TutorialPilot::PickRoute(const Engine::Vector3& at)
{
    float best = std::numeric_limits<float>::max();
    const int32_t wasRoom = _room;
    const int32_t wasPoint = _point;
    _room = -1;
    _point = -1;
    for (size_t r = 0; r < _routes.size(); ++r)
        for (size_t p = 0; p < _routes[r].size(); ++p)
            if (const float distance = Flat(_routes[r][p].position, at); distance < best)
            {
                best = distance;
                _room = static_cast<int32_t>(r);
                _point = static_cast<int32_t>(p);
            }
    // Pushed about inside the same room: the route goes on where it was.
    if (_room == wasRoom && wasPoint > _point)
    {
        _point = wasPoint;
        return;
    }
    _waiting = false;
    _jumped = false;
}

void TutorialPilot::Steer(double now, const Engine::Vector3& at, Engine::Vector3 reference)
{
    GameUIManager* ui = GameUIManager::singleton();
    ::Joystick* stick = ::Joystick::Instance();
    const bool moveOn =
        ui != nullptr && ui->EnableMove() && stick != nullptr && stick->background.Get() != nullptr;
    // A held wait point lets go once the guide has stood at its point for a moment.
    if (_waiting && _room >= 0 && _point >= 0 && _point < static_cast<int32_t>(_routes[_room].size()))
    {
        if (!GuideArrived(_routes[_room][_point].waitGuide))
            _guideStillSince = -1.0;
        else if (_guideStillSince < 0.0)
            _guideStillSince = now;
        else if (now - _guideStillSince >= kGuideStill)
        {
            _waiting = false;
            _guideStillSince = -1.0;
            ++_point;
        }
    }
    if (!moveOn || _routes.empty())
    {
        LiftStick();
        return;
    }
    // A jump of the character between two frames is a teleport (the next room): the route is picked again.
    if (_room < 0 || (_hasLast && Flat(_last, at) > kTeleportDistance))
        PickRoute(at);
    _last = at;
    _hasLast = true;
    const Route& route = _routes[_room];
    // Past the room's last point, or held at a wait point: the finger stays off.
    while (_point < static_cast<int32_t>(route.size()) && !_waiting)
    {
        const Point& point = route[_point];
        const float distance = Flat(point.position, at);
        if (point.jump && !_jumped && distance < kJumpReach)
        {
            _jumped = true;
            if (Tap(now, _lastJump, ui->JumpBtnPos()))
                ++_jumps;
        }
        if (distance > kReach)
            break;
        if (point.waitGuide >= 0)
        {
            _waiting = true;
            break;
        }
        ++_point;
        _jumped = false;
    }
    if (_waiting || _point >= static_cast<int32_t>(route.size()))
    {
        LiftStick();
        return;
    }
    const Engine::Vector3 target = route[_point].position;
    float yaw = 0.0f;
    // The stick's axes are the walker's: its camera's heading, or its own without a camera.
    if (std::abs(reference.x) + std::abs(reference.z) > 1e-4f)
        yaw = std::atan2(reference.x, reference.z) * kDegrees;
    float horizontal = 0.0f;
    float vertical = 0.0f;
    StickAxes(target - at, yaw, horizontal, vertical);
    const float push = std::clamp(Flat(target, at) / kSlowDistance, kSlowestPush, 1.0f);
    horizontal *= push;
    vertical *= push;

    if (_stick.Steer(*stick, horizontal, vertical))
        ++_stickFrames;
}

bool TutorialPilot::GuideArrived(int32_t roadPoint)
{
    const auto* flow = dynamic_cast<const CorvidGameFlowManager_Newbie*>(CorvidGameFlowManager::instance);
    const GuideCharacterInput* guide = flow != nullptr ? flow->guideInput.Get() : nullptr;
    if (guide == nullptr || flow->roadPointsIndex < roadPoint || !guide->IsStop())
        return false;
    // Standing at its road point, not between two hops of a jump.
    const int32_t index = flow->roadPointsIndex;
    const Engine::Transform* point = index >= 0 && index < static_cast<int32_t>(flow->guideRoadPoints.size())
                                         ? flow->guideRoadPoints[index].Get()
                                         : nullptr;
    return point == nullptr || Flat(point->Position(), guide->GetTransform()->Position()) <= kGuideAtPoint;
}

void TutorialPilot::LiftStick()
{
    _stick.Lift();
}

} // namespace Wobbly
