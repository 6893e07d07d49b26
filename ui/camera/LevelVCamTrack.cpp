/*
 * Turns a level timeline's weighted shots into one camera override on the stack's base brain. The
 * track creates a mixer with its own culling mask; at graph start the mixer saves the camera's
 * mask and applies the track's. Each processed frame then reduces the inputs to views A and B with
 * a weight, and destruction restores the mask and releases the override. The id returned by the
 * brain is kept between frames, so that the same override is updated and finally released.
 */
#include "ui/camera/LevelVCamTrack.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCameraBase.h"
#include "engine/scene/SceneObject.h"
#include "ui/camera/CameraStacking.h"

namespace Wobbly
{

Engine::CameraBrain* LevelVCamMixer::mBrain()
{
    FrameWork::CameraStackingManager* stack = FrameWork::CameraStackingManager::Instance();
    return stack != nullptr ? stack->BaseCameraBrain.Get() : nullptr;
}

void LevelVCamMixer::OnGraphStart()
{
    Engine::CameraBrain* brain = mBrain();
    // This fallback serves the layers only: ProcessFrame asks for the stack's brain alone, so
    // without a stack the mask changes but no override is set.
    if (brain == nullptr)
        brain = Engine::Object::FindObjectOfType<Engine::CameraBrain>();
    Engine::Camera* camera = brain != nullptr ? brain->OutputCamera() : nullptr;
    if (camera == nullptr)
        return;
    _camera = camera;
    cullingMaskBak = camera->cullingMask;
    camera->cullingMask = cullingMask;
}

namespace
{
Engine::VirtualCameraBase* Shot(const Engine::TimelineShotInput& input)
{
    return input.shot != nullptr ? input.shot->GetComponent<Engine::VirtualCameraBase>() : nullptr;
}
} // namespace

void LevelVCamMixer::ProcessFrame(std::span<const Engine::TimelineShotInput> inputs, bool playing,
                                  float deltaTime)
{
    Engine::CameraBrain* brain = mBrain();
    if (brain == nullptr)
        return;
    Engine::VirtualCameraBase* a = nullptr;
    Engine::VirtualCameraBase* b = nullptr;
    float w = 1.0f;
    bool incomingIsA = false;
    int counted = 0;
    const Engine::TimelineShotInput* earlier = nullptr;
    for (const Engine::TimelineShotInput& input : inputs)
    {
        Engine::VirtualCameraBase* shot = Shot(input);
        if (shot == nullptr || !playing || !(input.weight > 0.0f))
            continue;
        if (counted == 0)
        {
            b = shot;
            w = input.weight;
            earlier = &input;
            ++counted;
            continue;
        }
        // The first usable shot becomes A and the second B, with B's weight; the loop then stops,
        // so a third one is ignored.
        a = b;
        b = shot;
        w = input.weight;
        // The clip further into its own time is the incoming one; of two at the same time, the shorter.
        const bool currentIncoming =
            input.localTime > earlier->localTime ||
            (input.localTime == earlier->localTime && input.duration < earlier->duration);
        incomingIsA = !currentIncoming;
        ++counted;
        break;
    }
    // A 4 s clip with a 2 s ease-out has weight 0.25 at 3.5 s: A becomes the shot, B the normal
    // view, and the weight 0.75.
    if (counted == 1 && w < 1.0f && earlier->localTime > earlier->duration * 0.5)
    {
        // A lone shot past its middle fades out towards the normal view.
        a = b;
        b = nullptr;
        w = 1.0f - w;
    }
    if (incomingIsA)
    {
        std::swap(a, b);
        // The weight must turn round with the views, or the picture would change: 0.25 towards the
        // old B is 0.75 towards the new one.
        w = 1.0f - w;
    }
    _lastA = a;
    _lastB = b;
    _lastWeight = w;
    mBrainOverrideId = brain->SetCameraOverride(mBrainOverrideId, a, b, w, deltaTime);
}

void LevelVCamMixer::OnPlayableDestroy()
{
    // The camera whose layers were changed gets them back, also when it was found without the stack.
    if (Engine::Camera* camera = _camera.Get())
        camera->cullingMask = cullingMaskBak;
    _camera = nullptr;
    if (Engine::CameraBrain* brain = mBrain())
        brain->ReleaseCameraOverride(mBrainOverrideId);
    mBrainOverrideId = -1;
}

std::unique_ptr<Engine::TimelineShotMixer>
LevelVCamTrack::CreateTrackMixer(const Engine::TimelineShotTrack& track, Engine::TimelinePlayer&, int)
{
    auto mixer = std::make_unique<LevelVCamMixer>();
    mixer->cullingMask = track.cullingMask;
    return mixer;
}

void LevelVCamTrack::Register()
{
    Engine::TimelinePlayer::RegisterShotTrackType(kType, &LevelVCamTrack::CreateTrackMixer);
}

} // namespace Wobbly
