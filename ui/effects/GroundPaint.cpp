/*
 * Stamps footprint pictures into a square render texture at the spot where a foot touches the
 * ground. A print starts in FootPrint, which applies the interval, casts a ray and turns the
 * texture coordinate it hits into pixels, then DrawFootPrint draws the stamp there. Each foot has
 * its own last time and last coordinate, so one foot never holds back the other. The white texture
 * has to exist before the paint texture is made, or the fill is skipped.
 */
#include "ui/effects/GroundPaint.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/rendering/RenderTexture.h"
#include "engine/rendering/Sprite.h"
#include "engine/rendering/Texture.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "framework/loading/ResourceLoader.h"

namespace Wobbly
{

void GroundPaint::OnCreated()
{
    // A stamp that is already set is kept; the address is only a fallback, and an empty one leaves
    // the stamp null.
    if (!leftFootSplash && !leftFootSplashAddress.empty())
        leftFootSplash = FrameWork::ResourceLoader::Load<Engine::Texture2D>(leftFootSplashAddress);
    if (!rightFootSplash && !rightFootSplashAddress.empty())
        rightFootSplash = FrameWork::ResourceLoader::Load<Engine::Texture2D>(rightFootSplashAddress);
}

void GroundPaint::OnBegin()
{
    // Pixel positions are scaled by SnowResolution, so it has to match the width of a texture that
    // was handed in.
    if (enableFootPrint && rendText)
        SnowResolution = rendText->Width();
}

void GroundPaint::TriggerFootPrintLeft()
{
    FootPrint(true);
}

void GroundPaint::TriggerFootPrintRight()
{
    FootPrint(false);
}

void GroundPaint::FootPrint(bool left)
{
    // A reference, so the assignment at the end updates the chosen foot's own timer. The early
    // returns leave it alone, and a failed attempt can be retried at once.
    float& lastTime = left ? lastLeftFootTime : lastRightFootTime;
    Engine::Transform* anchor = (left ? leftFootPrintTransform : rightFootPrintTransform).Get();
    const float now = Engine::Time::TimeSinceStart();
    if (!enableFootPrint || now - lastTime < kMinPrintInterval || anchor == nullptr)
        return;
    const Engine::Vector3 up = anchor->Up();
    // Starting 0.2 above the anchor keeps the ray from beginning at or below the ground surface
    // when the foot is planted.
    const Engine::Vector3 origin = anchor->Position() + up * 0.2f;
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(origin, -up, hit))
        return;
    Engine::Vector2& buffer = left ? LeftFootBuffer : RightFootBuffer;
    const Engine::Vector2 delta = hit.textureCoord - buffer;
    // A squared distance, so the limit is 0.00001 in texture coordinates: a foot that has not
    // moved adds no second print.
    if (delta.x * delta.x + delta.y * delta.y < 1e-10f)
        return;
    buffer = hit.textureCoord;
    const float resolution = static_cast<float>(SnowResolution);
    DrawFootPrint(hit.textureCoord.x * resolution, hit.textureCoord.y * resolution, left);
    lastTime = now;
}

void GroundPaint::DrawFootPrint(float px, float py, bool left)
{
    const std::shared_ptr<const Engine::Texture2D>& stamp = left ? leftFootSplash : rightFootSplash;
    Engine::Transform* anchor = (left ? leftFootPrintTransform : rightFootPrintTransform).Get();
    if (!rendText || !stamp || footPrintSize == 0.0f)
        return;
    // The active target and the matrix are global drawing state, so both are put back at the end.
    const std::shared_ptr<Engine::RenderTexture> previous = Engine::RenderTexture::Active();
    Engine::RenderTexture::SetActive(rendText);
    Engine::GL::PushMatrix();
    const float side = static_cast<float>(SnowResolution);
    // y runs down from the top: the texture's upward v becomes the matrix's downward y.
    Engine::GL::LoadPixelMatrix(0.0f, side, side, 0.0f);
    const float w = static_cast<float>(stamp->Width());
    const float h = static_cast<float>(stamp->Height());
    const float s = footPrintSize;
    // The size divides: with a 64 pixel wide stamp and footPrintSize 2, the left edge is px - 32
    // and the width 64, which centres the stamp on px. A larger footPrintSize gives a smaller
    // print.
    const Engine::Rect rect(px - w / s, static_cast<float>(rendText->Height()) - py - h / s, w / (s * 0.5f),
                            h / (s * 0.5f));
    float angle = 0.0f;
    if (anchor != nullptr)
        angle = (anchor->Rotation() * Engine::Quaternion::Euler(0.0f, 180.0f, 0.0f)).EulerAngles().y;
    const Engine::Vector3 centre(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f, 0.0f);
    // Read from right to left: move the centre to the origin, turn, move back. Without the two
    // moves the print would swing around the texture's corner.
    Engine::GL::MultMatrix(Engine::Matrix4x4::Translate(centre) *
                           Engine::Matrix4x4::Rotate(Engine::Quaternion::Euler(0.0f, 0.0f, angle)) *
                           Engine::Matrix4x4::Translate(-centre));
    Engine::Graphics::DrawTexture(rect, *stamp);
    Engine::GL::PopMatrix();
    Engine::RenderTexture::SetActive(previous);
}

void GroundPaint::getRTPixels(const std::shared_ptr<Engine::RenderTexture>& unused)
{
    (void)unused;
    rendText = std::make_shared<Engine::RenderTexture>("GroundPaint", SnowResolution, SnowResolution, 32);
    if (whiteTexture)
        Engine::Graphics::Blit(*whiteTexture, *rendText);
}

void GroundPaint::ClearTexture()
{
    whiteTexture = std::make_shared<Engine::Texture2D>("white", 1, 1);
    whiteTexture->SetPixel(0, 0, Engine::Color32{255, 255, 255, 255});
}

void GroundPaint::Fields(Engine::FieldVisitor& f)
{
    f.Field("SnowResolution", SnowResolution);
    f.Field("leftFootSplash", leftFootSplashAddress);
    f.Field("rightFootSplash", rightFootSplashAddress);
    f.Field("footPrintSize", footPrintSize);
    f.Field("leftFootPrintTransform", leftFootPrintTransform);
    f.Field("rightFootPrintTransform", rightFootPrintTransform);
    f.Field("enableFootPrint", enableFootPrint);
}

} // namespace Wobbly
