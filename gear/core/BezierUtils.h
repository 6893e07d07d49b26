#pragma once
// Points of Bezier curves. "Line" is the segment of two points, "Cubic" the curve of three control
// points (degree 2) and "ThreePower" the curve of four (degree 3). t is not clamped: values outside
// [0, 1] extrapolate the polynomial. The lists hold the points at t = i / n for i = 1 .. n (the start
// point is not in them; the last is the end point); n below 1 gives an empty list.
#include "engine/math/Vector3.h"

#include <vector>

namespace Wobbly
{

class BezierUtils
{
public:
    static Engine::Vector3 CalculateLineBezierPoint(float t, Engine::Vector3 p0, Engine::Vector3 p1);
    static Engine::Vector3 CalculateCubicBezierPoint(float t, Engine::Vector3 p0, Engine::Vector3 p1,
                                                     Engine::Vector3 p2);
    static Engine::Vector3 CalculateThreePowerBezierPoint(float t, Engine::Vector3 p0, Engine::Vector3 p1,
                                                          Engine::Vector3 p2, Engine::Vector3 p3);
    static std::vector<Engine::Vector3> GetLineBeizerList(Engine::Vector3 p0, Engine::Vector3 p1, int n);
    static std::vector<Engine::Vector3> GetCubicBeizerList(Engine::Vector3 p0, Engine::Vector3 p1,
                                                           Engine::Vector3 p2, int n);
    static std::vector<Engine::Vector3> GetThreePowerBeizerList(Engine::Vector3 p0, Engine::Vector3 p1,
                                                                Engine::Vector3 p2, Engine::Vector3 p3,
                                                                int n);
};

} // namespace Wobbly
