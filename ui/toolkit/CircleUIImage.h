#pragma once
// A disc or ring drawn from Segements spokes around the pivot, filled to FillPercent, that takes
// touches only on its own outline. Segements of 0 or less draws nothing; FillPercent is used clamped
// to 0..1.
#include "engine/math/Vector3.h"
#include "ui/toolkit/UIImage.h"

#include <vector>

namespace FrameWork::UI
{

class CircleUIImage : public UIImage
{
public:
    float FillPercent = 1.0f;
    bool Fill = true;
    float Thickness = 5.0f;
    int32_t Segements = 20;
    float _lastFillPercent = 0.0f;
    std::vector<Engine::Vector3> _innerVertices;
    std::vector<Engine::Vector3> _outterVertices;

    // Clamps the thickness to half the width; a changed fill percent asks for a rebuild.
    void OnFrame() override;
    // Without a sprite every point hits; otherwise points inside the last mesh's outline (a ring's hole
    // does not).
    bool IsRaycastLocationValid(Engine::Vector2 screenPoint,
                                const Engine::IScreenCamera* eventCamera) override;
    // The outline test in local space.
    bool ContainsLocalPoint(Engine::Vector2 p) const;

protected:
    void OnPopulateMesh(Engine::VertexHelper& vh) override;
};

} // namespace FrameWork::UI
