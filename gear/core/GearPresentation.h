#pragma once
// What level gear shows beyond the material state (engine/rendering, which every peer keeps): audio
// source volumes and the client's follow camera. A phone's presentation registers itself; a battle
// server has none and the calls are skipped. Sounds go through GameSoundPlayer.
#include "engine/math/Vector2.h"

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

// The client's follow camera of its own player, as gear drives it. Absent on a dedicated server.
class ICameraBinding
{
public:
    virtual ~ICameraBinding() = default;
    virtual void Rotate(Engine::Vector2 lookDelta) = 0;
    // 2: smart update (the same-frequency platform's rider).
    virtual void SetUpdateMode(int mode) = 0;
    virtual void setWorldUp(Engine::Transform* up) = 0;
    // All three rig radii become `radius`; marks the radius modified.
    virtual void setTargetRadius(float radius) = 0;
    // Back to the default radii 9, 7, 4; clears the mark.
    virtual void resetRadius() = 0;
    virtual bool targetRadiusModified() const = 0;
    virtual void ResetCamera() = 0;

    static ICameraBinding* instance();
    static void SetInstance(ICameraBinding* camera);
};

} // namespace Wobbly
