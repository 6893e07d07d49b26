#pragma once
// A smooth path through waypoints (position and roll, in the object's own space), evaluated for
// position and orientation at a position in path units (0 at the first waypoint, 1 at the next, ...),
// in distance along the path or normalised to 0..1. The curve is a Catmull-Rom spline through the
// waypoints; distances come from a table of `resolution` steps per segment, rebuilt when the
// waypoints change (InvalidateDistanceCache).
#include "engine/assets/FieldVisitor.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <vector>

namespace Engine
{

class WaypointPath : public Component
{
public:
    struct Waypoint
    {
        Vector3 position;
        float roll = 0.0f; // degrees about the path's direction

        void Fields(FieldVisitor& f)
        {
            f.Field("position", position);
            f.Field("roll", roll);
        }
    };

    enum class PositionUnits : int32_t
    {
        PathUnits = 0,
        Distance = 1,
        Normalized = 2,
    };

    std::vector<Waypoint> waypoints;
    bool looped = false;
    int32_t resolution = 20;

    void Fields(FieldVisitor& f)
    {
        f.Field("waypoints", waypoints);
        f.Field("looped", looped);
        f.Field("resolution", resolution);
    }

    void InvalidateDistanceCache() { cacheValid = false; }
    float MinPos() const { return 0.0f; }
    float MaxPos() const;
    float PathLength() const;

    // Clamped (or wrapped, when looped) to the path and converted to path units.
    float ToNativePathUnits(float pos, PositionUnits units) const;
    float FromPathNativeUnits(float pathUnits, PositionUnits units) const;

    Vector3 EvaluateLocalPosition(float pos, PositionUnits units = PositionUnits::PathUnits) const;
    Vector3 EvaluatePosition(float pos, PositionUnits units = PositionUnits::PathUnits) const;
    // Unit direction of travel, in world space.
    Vector3 EvaluateTangent(float pos, PositionUnits units = PositionUnits::PathUnits) const;
    // Looks along the tangent with the object's up, turned by the waypoints' roll.
    Quaternion EvaluateOrientation(float pos, PositionUnits units = PositionUnits::PathUnits) const;
    float EvaluateRoll(float pos, PositionUnits units = PositionUnits::PathUnits) const;

private:
    void Segment(float pathUnits, int& index, float& t) const;
    void Controls(int index, Vector3& p0, Vector3& p1, Vector3& p2, Vector3& p3) const;
    void RollControls(int index, float& r0, float& r1, float& r2, float& r3) const;
    Vector3 LocalTangent(float pathUnits) const;
    void BuildCache() const;

    mutable std::vector<float> distances; // cumulative distance at each table step
    mutable bool cacheValid = false;
    mutable size_t cachedCount = 0;
    mutable bool cachedLooped = false;
    mutable int32_t cachedResolution = 0;
};

} // namespace Engine
