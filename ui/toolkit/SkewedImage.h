#pragma once
// A toolkit image whose finished mesh is sheared into a parallelogram: SkewVector.x slants the vertical
// edges (the top moves right by height x tan x), SkewVector.y the horizontal ones (the right side moves
// up by width x tan y). Hit testing stays the image's own. An axis at +-90 degrees, whose tangent is not
// finite, is left unsheared.
#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"

namespace UI
{

class SkewedImage : public Engine::Image
{
public:
    Engine::Vector2 SkewVector;

    Engine::Vector2 GetSkewVector() const { return SkewVector; }
    void SetSkewVector(Engine::Vector2 skew)
    {
        SkewVector = skew;
        SetVerticesDirty();
    }

    // The shear of one axis over `length`: length x tan(degrees); 0 where the tangent is not finite.
    static float Shear(float length, float degrees);

protected:
    void OnPopulateMesh(Engine::VertexHelper& vh) override;
};

} // namespace UI
