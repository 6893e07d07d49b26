/*
 * Turns a list of corner points into evenly spaced steps and places Target along them. The eased
 * factor becomes a value between _from and _to, which PointAt maps to a position. Changes to Path
 * or _gap take effect only after RebuildPoints has run again.
 */
#include "ui/toolkit/TweenPath.h"

#include "engine/scene/Transform.h"
#include "engine/services/Log.h"

#include <cmath>

namespace FrameWork::Tween
{

void TweenPath::RebuildPoints()
{
    _pathPoints.clear();
    if (Path.empty())
        return;
    _pathPoints.push_back(Path.front());
    for (size_t i = 0; i + 1 < Path.size(); ++i)
    {
        // Each pair adds its start but not its end, which the next pair or the final push
        // supplies. A distance of 1.2 with a gap of 0.5 gives 3 steps of 0.4.
        const Engine::Vector3 a = Path[i];
        const Engine::Vector3 b = Path[i + 1];
        // A gap of 0 or less would make endless points: one step per pair then.
        const float steps = _gap > 0.0f ? std::ceil(Engine::Vector3::Distance(a, b) / _gap) : 1.0f;
        // Casting a non-finite float to int is undefined, so such a count becomes one step.
        // Coinciding points give 0 steps and add nothing.
        const int n = std::isfinite(steps) ? static_cast<int>(std::min(steps, 100000.0f)) : 1;
        for (int k = 0; k < n; ++k)
            _pathPoints.push_back(a + (b - a) * (static_cast<float>(k) / static_cast<float>(n)));
    }
    _pathPoints.push_back(Path.back());
}

bool TweenPath::PointAt(float v, Engine::Vector3& point) const
{
    const size_t m = _pathPoints.size();
    if (m < 2)
        return false;
    const float u = static_cast<float>(m - 1) * v;
    // Stopping at m - 2 keeps i + 1 valid: with 5 points, v = 1 gives u = 4 and i = 3, and the
    // Lerp at 1 lands on the last point.
    const size_t i = std::min(static_cast<size_t>(std::max(0.0f, std::floor(u))), m - 2);
    point = Engine::Vector3::Lerp(_pathPoints[i], _pathPoints[i + 1], u - static_cast<float>(i));
    return true;
}

void TweenPath::OnBegin()
{
    if (Target.Get() == nullptr)
        Target = GetTransform();
    RebuildPoints();
    Tweener::OnBegin();
}

void TweenPath::OnUpdate(float f, bool)
{
    _mValue = std::clamp(_from + (_to - _from) * f, 0.0f, 1.0f);
    Engine::Transform* target = Target.Get();
    if (target == nullptr)
        return;
    Engine::Vector3 point;
    // A Path of one point still fills _pathPoints with two entries, its front and its back, so
    // PointAt alone would accept it.
    if (Path.size() < 2 || !PointAt(_mValue, point))
    {
        if (!_warned)
        {
            _warned = true;
            Engine::Log::Warning("TweenPath on " + GetName() +
                                 " has fewer than two points; it stays where it is");
        }
        return;
    }
    if (IsWorld)
        target->SetPosition(point);
    else
        target->SetLocalPosition(point);
}

} // namespace FrameWork::Tween
