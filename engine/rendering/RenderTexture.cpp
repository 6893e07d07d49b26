/*
 * Draws textures into a CPU render target in software. One shared state holds the active target, a
 * projection, a modelview and a stack of saved pairs; the GL calls change it and DrawTexture reads
 * it, so the target and matrices have to be set before drawing. DrawTexture walks the target's
 * pixels and maps each back into the rectangle's space to find its texel. Blit uses none of this
 * state.
 */
#include "engine/rendering/RenderTexture.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine
{

namespace
{
struct DrawingState
{
    // Weak, so being active does not keep a target alive; once its last owner lets go, Active
    // returns null and drawing does nothing.
    std::weak_ptr<RenderTexture> target;
    Matrix4x4 projection = Matrix4x4::Identity();
    Matrix4x4 modelview = Matrix4x4::Identity();
    std::vector<std::pair<Matrix4x4, Matrix4x4>> stack;
};

DrawingState& Drawing()
{
    static DrawingState state;
    return state;
}

// Maps left..right and bottom..top to -1..1 and leaves z alone. For 0..200 the scale is 0.01 and
// the shift -1, so x = 50 lands at -0.5. An empty range gives the identity instead of dividing by
// zero.
Matrix4x4 Ortho(float left, float right, float bottom, float top)
{
    Matrix4x4 m = Matrix4x4::Identity();
    const float w = right - left;
    const float h = top - bottom;
    if (w == 0.0f || h == 0.0f)
        return m;
    m(0, 0) = 2.0f / w;
    m(1, 1) = 2.0f / h;
    m(0, 3) = -(right + left) / w;
    m(1, 3) = -(top + bottom) / h;
    return m;
}

// Adding 127 rounds to the nearest value instead of down. Alpha 0 returns dst and 255 returns src
// exactly; src 200 over dst 100 at alpha 128 gives 38427 / 255 = 150.
uint8_t Mix(uint8_t src, uint8_t dst, int alpha)
{
    return static_cast<uint8_t>((src * alpha + dst * (255 - alpha) + 127) / 255);
}
} // namespace

std::shared_ptr<RenderTexture> RenderTexture::Active()
{
    return Drawing().target.lock();
}

void RenderTexture::SetActive(std::shared_ptr<RenderTexture> target)
{
    Drawing().target = target;
}

// Saves both matrices but not the target, so a pop does not bring back an earlier target.
void GL::PushMatrix()
{
    DrawingState& d = Drawing();
    d.stack.emplace_back(d.projection, d.modelview);
}

void GL::PopMatrix()
{
    DrawingState& d = Drawing();
    // A pop without a push leaves the current matrices as they are.
    if (d.stack.empty())
        return;
    d.projection = d.stack.back().first;
    d.modelview = d.stack.back().second;
    d.stack.pop_back();
}

// The target's size is read at the time of the call, so the target has to be set first and the
// matrix loaded again after changing it. Without a target the range is 0..1.
void GL::LoadPixelMatrix()
{
    const std::shared_ptr<RenderTexture> target = RenderTexture::Active();
    LoadPixelMatrix(0.0f, target ? static_cast<float>(target->Width()) : 1.0f, 0.0f,
                    target ? static_cast<float>(target->Height()) : 1.0f);
}

void GL::LoadPixelMatrix(float left, float right, float bottom, float top)
{
    DrawingState& d = Drawing();
    d.projection = Ortho(left, right, bottom, top);
    // Also drops the modelview, so a MultMatrix has to follow this call to have an effect.
    d.modelview = Matrix4x4::Identity();
}

void GL::LoadOrtho()
{
    LoadPixelMatrix(0.0f, 1.0f, 0.0f, 1.0f);
}

void GL::LoadIdentity()
{
    Drawing().modelview = Matrix4x4::Identity();
}

void GL::MultMatrix(const Matrix4x4& matrix)
{
    DrawingState& d = Drawing();
    // Multiplied on the right, so the newest matrix acts on a point first, before those already
    // there.
    d.modelview = d.modelview * matrix;
}

const Matrix4x4& GL::Modelview()
{
    return Drawing().modelview;
}

const Matrix4x4& GL::Projection()
{
    return Drawing().projection;
}

void GL::Clear(Color color)
{
    // Overwrites all pixels, alpha included, without blending and whatever the matrices are.
    if (const std::shared_ptr<RenderTexture> target = RenderTexture::Active())
        std::fill(target->Pixels().begin(), target->Pixels().end(), Color32(color));
}

void GL::Reset()
{
    Drawing() = DrawingState{};
}

void Graphics::DrawTexture(const Rect& rect, const Texture2D& texture)
{
    const std::shared_ptr<RenderTexture> target = RenderTexture::Active();
    // The negated comparisons refuse NaN sizes as well as zero and negative ones.
    if (!target || target->Width() == 0 || target->Height() == 0 || texture.Width() == 0 ||
        texture.Height() == 0 || !(rect.width > 0.0f) || !(rect.height > 0.0f))
        return;
    const DrawingState& d = Drawing();
    const Matrix4x4 toClip = d.projection * d.modelview;
    const Matrix4x4 fromClip = toClip.Inverse();
    // Without a usable inverse, pixels cannot be mapped back into the rectangle's space.
    if (fromClip == Matrix4x4::Zero())
        return;
    const float w = static_cast<float>(target->Width());
    const float h = static_cast<float>(target->Height());
    // The pixels the rectangle's corners reach bound the pixels to test.
    float minX = Mathf::Infinity;
    float minY = Mathf::Infinity;
    float maxX = Mathf::NegativeInfinity;
    float maxY = Mathf::NegativeInfinity;
    for (Vector3 corner : {Vector3(rect.XMin(), rect.YMin(), 0.0f), Vector3(rect.XMax(), rect.YMin(), 0.0f),
                           Vector3(rect.XMax(), rect.YMax(), 0.0f), Vector3(rect.XMin(), rect.YMax(), 0.0f)})
    {
        const Vector3 clip = toClip.MultiplyPoint(corner);
        // From -1..1 to pixels: on a target 200 wide, -0.5 becomes 0.25 * 200 = 50.
        const float px = (clip.x + 1.0f) * 0.5f * w;
        const float py = (clip.y + 1.0f) * 0.5f * h;
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
    }
    // Infinity or NaN must not reach the integer casts below, where the conversion is undefined.
    if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY))
        return;
    // Clamped to the target, so a rectangle wholly outside leaves an empty range and the loops do
    // not run.
    const int32_t x0 = std::max(0, static_cast<int32_t>(std::floor(minX)));
    const int32_t y0 = std::max(0, static_cast<int32_t>(std::floor(minY)));
    const int32_t x1 = std::min(target->Width() - 1, static_cast<int32_t>(std::ceil(maxX)));
    const int32_t y1 = std::min(target->Height() - 1, static_cast<int32_t>(std::ceil(maxY)));
    const float tw = static_cast<float>(texture.Width());
    const float th = static_cast<float>(texture.Height());
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x)
        {
            // Samples at the pixel's centre: on a target 4 wide, pixel 0 is at 0.5 / 4 * 2 - 1 =
            // -0.75.
            const Vector3 clip(((static_cast<float>(x) + 0.5f) / w) * 2.0f - 1.0f,
                               ((static_cast<float>(y) + 0.5f) / h) * 2.0f - 1.0f, 0.0f);
            const Vector3 q = fromClip.MultiplyPoint(clip);
            // The box around a turned rectangle holds pixels outside it, which are dropped here.
            // Lower edges count as inside and upper ones do not, so two rectangles sharing an edge
            // do not both blend a pixel centred on it.
            if (q.x < rect.XMin() || q.x >= rect.XMax() || q.y < rect.YMin() || q.y >= rect.YMax())
                continue;
            const float u = (q.x - rect.XMin()) / rect.width;
            // v runs against the rectangle's y, so YMin shows the texture's last row. There v is
            // exactly 1 and v * th is one past the end, which the clamp brings back.
            const float v = 1.0f - (q.y - rect.YMin()) / rect.height;
            const int32_t tx = std::clamp(static_cast<int32_t>(u * tw), 0, texture.Width() - 1);
            const int32_t ty = std::clamp(static_cast<int32_t>(v * th), 0, texture.Height() - 1);
            const Color32 src = texture.GetPixel(tx, ty);
            const Color32 dst = target->GetPixel(x, y);
            const int a = src.a;
            // Colours mix by the source's alpha alone, while alpha builds up: 128 over 128 gives
            // 128 + 64 = 192.
            target->SetPixel(x, y,
                             {Mix(src.r, dst.r, a), Mix(src.g, dst.g, a), Mix(src.b, dst.b, a),
                              static_cast<uint8_t>(a + (dst.a * (255 - a) + 127) / 255)});
        }
}

// Stretches the source over the whole target by nearest texel, copying alpha without blending. A
// source 2 wide on a target 4 wide is read at columns 0, 0, 1, 1. The products are taken at 64
// bits so that large sizes do not overflow, and an empty target never reaches the divisions.
void Graphics::Blit(const Texture2D& source, Texture2D& target)
{
    if (source.Width() == 0 || source.Height() == 0)
        return;
    for (int32_t y = 0; y < target.Height(); ++y)
        for (int32_t x = 0; x < target.Width(); ++x)
            target.SetPixel(
                x, y,
                source.GetPixel(
                    static_cast<int32_t>(static_cast<int64_t>(x) * source.Width() / target.Width()),
                    static_cast<int32_t>(static_cast<int64_t>(y) * source.Height() / target.Height())));
}

} // namespace Engine
