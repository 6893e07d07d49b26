#pragma once
// A texture that immediate drawing goes into (footprints painted into snow), and the immediate
// drawing itself, rasterised on the CPU: a render target, a projection and a model-view matrix with a
// stack, and textures drawn into rectangles with alpha blending. A pixel is covered when its centre
// falls inside the rectangle (min edges in, max edges out); textures are sampled at the nearest texel,
// with the texture's top row at the rectangle's minimum y, as interface rectangles run.
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/rendering/Texture.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine
{

class RenderTexture : public Texture2D
{
public:
    RenderTexture(std::string textureName, int32_t w, int32_t h, int32_t depthBits = 0)
        : Texture2D(std::move(textureName), w, h), depth(depthBits)
    {
    }

    int32_t depth = 0;

    // The target of immediate drawing; null draws nowhere (the screen is not drawn here).
    static std::shared_ptr<RenderTexture> Active();
    static void SetActive(std::shared_ptr<RenderTexture> target);
};

class GL
{
public:
    // Saves and restores the projection and the model-view matrix.
    static void PushMatrix();
    static void PopMatrix();
    // Pixels of the active target, y up from the bottom.
    static void LoadPixelMatrix();
    // Maps x from left to right and y from bottom to top onto the target (model-view := identity).
    static void LoadPixelMatrix(float left, float right, float bottom, float top);
    // 0..1 on both axes (model-view := identity).
    static void LoadOrtho();
    static void LoadIdentity();
    // Model-view := model-view x matrix.
    static void MultMatrix(const Matrix4x4& matrix);
    static const Matrix4x4& Modelview();
    static const Matrix4x4& Projection();
    // Fills the active target.
    static void Clear(Color color);
    // Identity matrices, an empty stack, no target.
    static void Reset();
};

class Graphics
{
public:
    static void SetRenderTarget(std::shared_ptr<RenderTexture> target)
    {
        RenderTexture::SetActive(std::move(target));
    }
    // Draws `texture` into `screenRect` (in the space of the current matrices) on the active target.
    static void DrawTexture(const Rect& screenRect, const Texture2D& texture);
    // Copies `source` over the whole of `target`, scaled (nearest texel), without blending.
    static void Blit(const Texture2D& source, Texture2D& target);
};

} // namespace Engine
