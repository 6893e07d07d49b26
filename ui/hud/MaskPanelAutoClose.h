#pragma once
// A blocking mask that closes itself: switched on through StartMask it closes after 0.5 s; a canvas
// enabled by other means closes once it has been up for more than 1 s.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine
{
class Canvas;
}

class MaskPanelAutoClose : public Engine::Component
{
public:
    static constexpr float kWait = 0.5f;
    static constexpr float _autoCloseTime = 1.0f;

    Engine::Ref<Engine::Canvas> canvas;
    float _startTime = -0.01f;

    bool StartMask() const { return _startMask; }
    void SetStartMask(bool value);

    void OnFrame() override;

private:
    Engine::Routine AutoClose();
    void Close();
    bool _startMask = false;
    Engine::RoutineHandle _routine;
};
