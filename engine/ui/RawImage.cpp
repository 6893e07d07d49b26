/*
 * Keeps a shared texture and a texture-coordinate rectangle and, when asked for a mesh, emits one
 * quad spanning the object's rectangle; setters that change nothing return before marking anything
 * dirty.
 */
#include "engine/ui/RawImage.h"

#include "engine/rendering/Texture.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Engine
{

void RawImage::SetTexture(std::shared_ptr<const Texture2D> texture)
{
    if (texture == texture_)
        return;
    texture_ = std::move(texture);
    SetAllDirty();
}

void RawImage::SetUvRect(Rect uv)
{
    if (!std::isfinite(uv.x) || !std::isfinite(uv.y) || !std::isfinite(uv.width) ||
        !std::isfinite(uv.height) || uv == uvRect_)
        return;
    uvRect_ = uv;
    SetVerticesDirty();
}

void RawImage::SetNativeSize()
{
    RectTransform* rect = GetRectTransform();
    if (texture_ == nullptr || rect == nullptr)
        return;
    // Collapsing the anchors to a point makes the size delta the whole size: a 256-wide texture
    // with a UV width of 0.5 gives 128.
    rect->SetAnchorMax(rect->AnchorMin());
    rect->SetSizeDelta({texture_->Width() * uvRect_.width, texture_->Height() * uvRect_.height});
}

void RawImage::OnPopulateMesh(VertexHelper& vh)
{
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr)
        return;
    const Rect r = rect->GetRect();
    vh.AddQuad(r.Min(), r.Max(), Color32(color), uvRect_.Min(), uvRect_.Max());
}

} // namespace Engine
