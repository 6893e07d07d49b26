#pragma once
// The level timelines' camera shots: a shot track of type "LevelVCamTrack" drives the camera stack's
// base brain through a weighted override, with the track's own rendered layers while it plays, and
// gives the camera its layers back and releases the override when the playback ends. Clients only.
#include "engine/animation/TimelinePlayer.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <memory>

namespace Engine
{
class Camera;
class CameraBrain;
class VirtualCameraBase;
} // namespace Engine

namespace Wobbly
{

class LevelVCamMixer : public Engine::TimelineShotMixer
{
public:
    int32_t cullingMask = -1;
    int32_t cullingMaskBak = -1;
    int mBrainOverrideId = -1;
    bool mPreviewPlay = false;

    // The camera stack's base brain, or none.
    static Engine::CameraBrain* mBrain();

    void OnGraphStart() override;
    void PrepareFrame() override { mPreviewPlay = false; }
    void ProcessFrame(std::span<const Engine::TimelineShotInput> inputs, bool playing,
                      float deltaTime) override;
    void OnPlayableDestroy() override;

    // The last override handed to the brain.
    Engine::VirtualCameraBase* LastA() const { return _lastA.Get(); }
    Engine::VirtualCameraBase* LastB() const { return _lastB.Get(); }
    float LastWeight() const { return _lastWeight; }

private:
    // The camera whose layers this mixer changed.
    Engine::Ref<Engine::Camera> _camera;
    Engine::Ref<Engine::VirtualCameraBase> _lastA, _lastB;
    float _lastWeight = 0.0f;
};

class LevelVCamTrack
{
public:
    static constexpr const char* kType = "LevelVCamTrack";
    static std::unique_ptr<Engine::TimelineShotMixer>
    CreateTrackMixer(const Engine::TimelineShotTrack& track, Engine::TimelinePlayer& owner, int inputCount);
    // Makes timeline players build this mixer for tracks of kType.
    static void Register();
};

} // namespace Wobbly
