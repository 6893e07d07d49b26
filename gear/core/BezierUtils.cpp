/*
 * Evaluates Bezier curves of degree one to three as weighted sums of their control points, and
 * samples them into lists at even steps of t. The functions keep no state, and each list function
 * calls the point function of its own degree.
 */
#include "gear/core/BezierUtils.h"

namespace Wobbly
{

using Engine::Vector3;

Vector3 BezierUtils::CalculateLineBezierPoint(float t, Vector3 p0, Vector3 p1)
{
    return (1.0f - t) * p0 + t * p1;
}

Vector3 BezierUtils::CalculateCubicBezierPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2)
{
    const float u = 1.0f - t;
    // The weights add up to 1 for any t; at t = 0.5 they are 0.25, 0.5 and 0.25.
    return u * u * p0 + 2.0f * u * t * p1 + t * t * p2;
}

Vector3 BezierUtils::CalculateThreePowerBezierPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3)
{
    const float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * t * u * u * p1 + 3.0f * t * t * u * p2 + t * t * t * p3;
}

std::vector<Vector3> BezierUtils::GetLineBeizerList(Vector3 p0, Vector3 p1, int n)
{
    std::vector<Vector3> points;
    // Counting from 1 leaves out the start point and lands on t = 1 at the end: n = 5 gives 0.2,
    // 0.4, 0.6, 0.8 and 1. The casts keep the division from being cut to whole numbers.
    for (int i = 1; i <= n; ++i)
        points.push_back(CalculateLineBezierPoint(static_cast<float>(i) / static_cast<float>(n), p0, p1));
    return points;
}

std::vector<Vector3> BezierUtils::GetCubicBeizerList(Vector3 p0, Vector3 p1, Vector3 p2, int n)
{
    std::vector<Vector3> points;
    for (int i = 1; i <= n; ++i)
        points.push_back(
            CalculateCubicBezierPoint(static_cast<float>(i) / static_cast<float>(n), p0, p1, p2));
    return points;
}

std::vector<Vector3> BezierUtils::GetThreePowerBeizerList(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3,
                                                          int n)
{
    std::vector<Vector3> points;
    for (int i = 1; i <= n; ++i)
        points.push_back(
            CalculateThreePowerBezierPoint(static_cast<float>(i) / static_cast<float>(n), p0, p1, p2, p3));
    return points;
}

} // namespace Wobbly
