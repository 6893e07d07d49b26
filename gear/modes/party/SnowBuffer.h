#pragma once
// Keeps the snow surface's trail texture fading back to white: filled at start, then every `FillTime`
// seconds a translucent white layer is laid over the whole map. A plain component on every peer; the
// trail texture and what draws the trails into it belong to the scene. Main thread only.
#include "engine/scene/Component.h"

#include <memory>

namespace Engine
{
class FieldVisitor;
class RenderTexture;
class Texture2D;
} // namespace Engine

namespace Wobbly
{

class SnowBuffer : public Engine::Component
{
public:
    void OnBegin() override;
    void OnFrame() override;

    // Lays `ClearTexture` over the whole of `rt`, width by height.
    void FillBuffer(const std::shared_ptr<Engine::RenderTexture>& rt);

    void Fields(Engine::FieldVisitor& f);

    bool FadeSnow = true;
    float FillTime = 1.0f;
    float timer = 0.0f;
    std::shared_ptr<Engine::RenderTexture> SnowMap;
    std::shared_ptr<Engine::Texture2D> ClearTexture;
};

} // namespace Wobbly
