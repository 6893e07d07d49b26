#pragma once
// A texture drawn into the rectangle through a texture-coordinate rectangle (a camera picture, a
// render texture).
#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace Engine
{

class RawImage : public MaskableGraphic
{
public:
    const std::shared_ptr<const Texture2D>& Texture() const { return texture_; }
    void SetTexture(std::shared_ptr<const Texture2D> texture);
    Rect UvRect() const { return uvRect_; }
    void SetUvRect(Rect uv);
    // The rectangle takes the texture's size in pixels.
    void SetNativeSize();

    std::shared_ptr<const Texture2D> MainTexture() const override { return texture_; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::shared_ptr<const Texture2D> texture_;
    Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace Engine
