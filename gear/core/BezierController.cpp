/*
 * Picks the curve formula by the number of control points and replaces the sampled list as a
 * whole. Changes to controlPoints or _segmentNum reach points3 only when UpdateBezier runs again.
 */
#include "gear/core/BezierController.h"

#include "gear/core/BezierUtils.h"

namespace Wobbly
{

void BezierController::UpdateBezier()
{
    const std::vector<Engine::Vector3>& p = controlPoints;
    switch (p.size())
    {
    case 4:
        points3 = BezierUtils::GetThreePowerBeizerList(p[0], p[1], p[2], p[3], _segmentNum);
        break;
    case 3:
        points3 = BezierUtils::GetCubicBeizerList(p[0], p[1], p[2], _segmentNum);
        break;
    case 2:
        points3 = BezierUtils::GetLineBeizerList(p[0], p[1], _segmentNum);
        break;
    default:
        break;
    }
}

} // namespace Wobbly
