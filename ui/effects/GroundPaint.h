#pragma once
// Footprints painted into a render texture that the ground's material shows (tracks in snow). Animation
// events of the steps call TriggerFootPrintLeft / TriggerFootPrintRight by name: each foot prints at
// most every 0.5 s of game time, where a ray down from its anchor meets the ground, and never twice on
// the same texture coordinate. The avatar builder copies the settings of the character's painter onto
// each new avatar, so every avatar of a character paints into the same texture.
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine
{
class FieldVisitor;
class RenderTexture;
class Texture2D;
class Transform;
} // namespace Engine

namespace Wobbly
{

class GroundPaint : public Engine::Component
{
public:
    static constexpr float kMinPrintInterval = 0.5f;

    std::shared_ptr<Engine::Texture2D> whiteTexture;
    std::shared_ptr<Engine::RenderTexture> rendText;
    Engine::Vector2 LeftFootBuffer;
    Engine::Vector2 RightFootBuffer;
    int32_t SnowResolution = 512;
    std::shared_ptr<const Engine::Texture2D> leftFootSplash;
    std::shared_ptr<const Engine::Texture2D> rightFootSplash;
    float footPrintSize = 1.0f;
    Engine::Ref<Engine::Transform> leftFootPrintTransform;
    Engine::Ref<Engine::Transform> rightFootPrintTransform;
    bool enableFootPrint = false;
    float lastLeftFootTime = 0.0f;
    float lastRightFootTime = 0.0f;

    // Content names the stamps by address; loaded when the component is created.
    std::string leftFootSplashAddress;
    std::string rightFootSplashAddress;

    void OnCreated() override;
    void OnBegin() override;

    void TriggerFootPrintLeft();
    void TriggerFootPrintRight();
    void DrawFootPrint(float px, float py, bool left);
    // A new paint texture of SnowResolution squared, filled from whiteTexture (the argument is unused).
    void getRTPixels(const std::shared_ptr<Engine::RenderTexture>& unused);
    // whiteTexture := one white pixel.
    void ClearTexture();

    void Fields(Engine::FieldVisitor& f);

private:
    void FootPrint(bool left);
};

} // namespace Wobbly
