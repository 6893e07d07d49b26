/*
 * Whitens SnowMap with a one-pixel texture stretched over it. OnBegin creates that texture and
 * fills the map once; OnFrame then calls FillBuffer at intervals, which does nothing without both
 * a map and the texture.
 */
#include "gear/modes/party/SnowBuffer.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Rect.h"
#include "engine/rendering/RenderTexture.h"
#include "engine/time/Time.h"

namespace Wobbly
{

void SnowBuffer::OnBegin()
{
    ClearTexture = std::make_shared<Engine::Texture2D>("SnowClear", 1, 1);
    // White at 60 percent opacity.
    ClearTexture->SetPixel(0, 0, Engine::Color32{255, 255, 255, 153});
    if (SnowMap)
        Engine::Graphics::Blit(*ClearTexture, *SnowMap);
}

void SnowBuffer::OnFrame()
{
    if (!FadeSnow)
        return;
    const float now = Engine::Time::TimeSinceStart();
    if (now <= timer)
        return;
    // Counted from the current time, so a long frame leads to one fill and not to several at once.
    timer = now + FillTime;
    FillBuffer(SnowMap);
}

void SnowBuffer::FillBuffer(const std::shared_ptr<Engine::RenderTexture>& rt)
{
    if (!rt || !ClearTexture)
        return;
    const float width = static_cast<float>(rt->Width());
    const float height = static_cast<float>(rt->Height());
    Engine::RenderTexture::SetActive(rt);
    Engine::GL::PushMatrix();
    // Makes one unit equal one pixel, with y running downwards, so the rectangle below covers the
    // map exactly.
    Engine::GL::LoadPixelMatrix(0.0f, width, height, 0.0f);
    Engine::Graphics::DrawTexture(Engine::Rect(0.0f, 0.0f, width, height), *ClearTexture);
    Engine::GL::PopMatrix();
    Engine::RenderTexture::SetActive(nullptr);
}

void SnowBuffer::Fields(Engine::FieldVisitor& f)
{
    f.Field("FadeSnow", FadeSnow);
    f.Field("FillTime", FillTime);
}

} // namespace Wobbly
