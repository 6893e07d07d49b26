/*
 * Fades out a hint after an Escape press and quits on a second press that comes before the fade
 * has ended. _startFadingTimep doubles as the armed flag: 0 means that no fade runs, and OnFrame
 * sets it back to 0 once the hint is gone.
 */
#include "framework/startup/ExitGame.h"

#include "engine/scene/SceneObject.h"
#include "engine/services/Application.h"
#include "engine/services/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

namespace FrameWork
{

void ExitGame::Fields(Engine::FieldVisitor& f)
{
    f.Field("Show", Show);
    f.Field("_fadingSpeed", _fadingSpeed);
}

void ExitGame::OnBegin()
{
    Engine::CanvasGroup* hint = Show.Get();
    if (hint == nullptr)
        return;
    hint->GetSceneObject()->SetActive(true);
    _originalColor = hint->alpha;
    _transparentColor = 0.0f;
    hint->alpha = 0.0f;
}

void ExitGame::OnFrame()
{
    Engine::CanvasGroup* hint = Show.Get();
    if (hint == nullptr)
        return;
    const float now = Engine::Time::TimeSinceStart();
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Escape))
    {
        if (_startFadingTimep > 0.01f)
        {
            Engine::Application::Quit();
            return;
        }
        hint->alpha = _originalColor;
        _startFadingTimep = now;
        _fading = true;
    }
    if (!_fading)
        return;
    // With speed 2 and a full alpha of 0.8, 0.25 s after the press gives t = 0.5 and alpha 0.4;
    // 0.5 s gives 0.
    const float t = std::clamp((now - _startFadingTimep) * _fadingSpeed, 0.0f, 1.0f);
    hint->alpha = _originalColor + (_transparentColor - _originalColor) * t;
    if (hint->alpha < kTransparentBelow)
    {
        hint->alpha = _transparentColor;
        _startFadingTimep = 0.0f;
        _fading = false;
    }
}

} // namespace FrameWork
