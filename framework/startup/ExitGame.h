#pragma once
// The back-key quit guard: a first press shows a hint that fades out; a second press while it fades
// (about half a second at the default speed) quits the application.
#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/CanvasGroup.h"


namespace FrameWork
{

class ExitGame : public Engine::Component
{
public:
    static constexpr float kTransparentBelow = 2.0f / 255.0f;

    Engine::Ref<Engine::CanvasGroup> Show;
    float _fadingSpeed = 2.0f;
    bool _fading = false;
    float _startFadingTimep = 0.0f;
    float _originalColor = 1.0f;
    float _transparentColor = 0.0f;

    void Fields(Engine::FieldVisitor& f);
    void OnBegin() override;
    void OnFrame() override;
};

} // namespace FrameWork
