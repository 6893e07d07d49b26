#pragma once
// The ear of the scene. Its master volume scales every sound, and pausing it holds every source that
// does not ignore the pause; both are process-wide, as there is one listener.
#include "engine/scene/Component.h"

namespace Engine
{

class AudioListener final : public Component
{
public:
    // 0..1 (1 until set); values outside are clamped and non-finite ones refused.
    static float Volume();
    static void SetVolume(float volume);
    static bool Pause();
    static void SetPause(bool paused);
    // Back to volume 1, not paused.
    static void Reset();
};

} // namespace Engine
