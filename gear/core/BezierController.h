#pragma once
// A Bezier curve of 2, 3 or 4 control points with its sampled point list (slides, trajectories).
// Level data: the control points and the number of samples.
#include "engine/assets/FieldVisitor.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace Wobbly
{

class BezierController
{
public:
    static constexpr int kDefaultSegmentNum = 50;

    // Rebuilds the samples from the control points (4: ThreePower, 3: Cubic, 2: Line); any other count
    // keeps the samples it had.
    void UpdateBezier();
    Engine::Vector3 GetPoint(int index) const { return points3.at(static_cast<size_t>(index)); }
    int GetPointCount() const { return static_cast<int>(points3.size()); }
    // Editor drawing; nothing at run time.
    void DrawDebugCurve() const {}

    void Fields(Engine::FieldVisitor& f)
    {
        f.Field("controlPoints", controlPoints);
        f.Field("_segmentNum", _segmentNum);
    }

    std::vector<Engine::Vector3> controlPoints;
    int _segmentNum = kDefaultSegmentNum;
    std::vector<Engine::Vector3> points3;
};

} // namespace Wobbly
