#pragma once
// Moves Target along a polyline: Path resampled into points at most _gap apart, walked by a value that
// runs from _from to _to. A path of fewer than two points leaves the position as it is.
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "ui/toolkit/Tweener.h"

#include <vector>

namespace Engine
{
class Transform;
}

namespace FrameWork::Tween
{

class TweenPath : public Tweener
{
public:
    float _from = 0.0f;
    float _to = 1.0f;
    float _gap = 0.5f;
    float _mValue = 0.0f;
    std::vector<Engine::Vector3> _pathPoints;
    bool IsWorld = false;
    std::vector<Engine::Vector3> Path;
    Engine::Ref<Engine::Transform> Target;

    // What a template file sets: the tweener's own fields, then the member's.
    void Fields(Engine::FieldVisitor& f);

    // Resamples Path into _pathPoints.
    void RebuildPoints();
    // The point at v (0..1) along _pathPoints; false with fewer than two points.
    bool PointAt(float v, Engine::Vector3& point) const;

    void OnBegin() override;
    void OnActivated() override { RebuildPoints(); }

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    bool _warned = false;
};

} // namespace FrameWork::Tween
