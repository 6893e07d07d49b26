#pragma once
// What level gear shows beyond the material state (engine/rendering, which every peer keeps): audio
// source volumes and the client's follow camera. A phone's presentation registers itself; a battle
// server has none and the calls are skipped. Sounds go through GameSoundPlayer.
#include "engine/math/Vector2.h"
#include "match/common/ICameraBinding.h"

namespace Engine
{
class Component;
class Transform;
} // namespace Engine

namespace Wobbly
{

class IGearPresentation
{
public:
    virtual ~IGearPresentation() = default;
    // The volume of an audio source.
    virtual void SetVolume(Engine::Component& audioSource, float volume) = 0;

    static IGearPresentation* Current();
    static void SetCurrent(IGearPresentation* presentation);
};

// The follow camera (ICameraBinding) lives with the match records, so that the battle controller binds it too.


} // namespace Wobbly
