#pragma once
// Tweens the volume of the audio source on the object; the source plays only while its volume is
// above 0.01.
#include "engine/scene/Ref.h"
#include "ui/toolkit/Tweener.h"

namespace Engine
{
class AudioSource;
}

namespace FrameWork::Tween
{

class TweenVolume : public Tweener
{
public:
    float From = 1.0f;
    float To = 1.0f;

    // What a template file sets: the tweener's own fields, then the member's.
    void Fields(Engine::FieldVisitor& f);

    // 0 without a source.
    float Value();
    void SetValue(float volume);

    // Never samples at once, whatever the duration.
    static TweenVolume* Begin(Engine::SceneObject* object, float duration, float volume);
    void SetStartToCurrentValue() override { From = Value(); }
    void SetEndToCurrentValue() override { To = Value(); }

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    Engine::AudioSource* Source();
    Engine::Ref<Engine::AudioSource> _mSource;
};

} // namespace FrameWork::Tween
