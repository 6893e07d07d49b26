/*
 * Shows a canvas and hides it again either from a routine started by SetStartMask or from the time
 * OnFrame adds up while the canvas is enabled.
 */
#include "ui/hud/MaskPanelAutoClose.h"

#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"

void MaskPanelAutoClose::SetStartMask(bool value)
{
    _startMask = value;
    Engine::Canvas* c = canvas.Get();
    // Without this stop, an older wait could close a mask that has just been switched on again.
    _routine.Stop();
    _routine = {};
    if (c != nullptr)
        c->SetEnabled(value);
    if (value)
        _routine = StartRoutine(AutoClose());
}

Engine::Routine MaskPanelAutoClose::AutoClose()
{
    co_await Engine::WaitForSeconds(kWait);
    Close();
}

void MaskPanelAutoClose::Close()
{
    if (Engine::Canvas* c = canvas.Get())
        c->SetEnabled(false);
    _startMask = false;
    _startTime = -0.01f;
}

void MaskPanelAutoClose::OnFrame()
{
    Engine::Canvas* c = canvas.Get();
    if (c == nullptr)
        return;
    if (c->Enabled())
    {
        _startTime += Engine::Time::DeltaTime();
        if (_startTime > _autoCloseTime)
            Close();
    }
    else if (_startTime > 0.0f)
        _startTime = -0.01f;
}
