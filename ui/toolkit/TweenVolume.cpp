/*
 * Blends an audio source's volume and switches the source on or off with it. Reads and writes go
 * through Source, which finds the component on demand.
 */
#include "ui/toolkit/TweenVolume.h"

#include "engine/audio/AudioSource.h"
#include "engine/services/Log.h"

namespace FrameWork::Tween
{

Engine::AudioSource* TweenVolume::Source()
{
    if (_mSource.Get() == nullptr)
    {
        _mSource = GetComponent<Engine::AudioSource>();
        if (_mSource.Get() == nullptr)
        {
            // The reference stays null, so the next call searches again and can pick up a source
            // added since.
            Engine::Log::Error("TweenVolume needs an AudioSource to work with");
            SetEnabled(false);
        }
    }
    return _mSource.Get();
}

float TweenVolume::Value()
{
    Engine::AudioSource* source = Source();
    return source != nullptr ? source->Volume() : 0.0f;
}

void TweenVolume::SetValue(float volume)
{
    if (Engine::AudioSource* source = Source())
    {
        source->SetVolume(volume);
        // Tests the volume read back from the source, so it must follow SetVolume.
        source->SetEnabled(source->Volume() > 0.01f);
    }
}

void TweenVolume::OnUpdate(float f, bool)
{
    SetValue((1.0f - f) * From + f * To);
}

TweenVolume* TweenVolume::Begin(Engine::SceneObject* object, float duration, float volume)
{
    TweenVolume* comp = Tweener::Begin<TweenVolume>(object, duration);
    if (comp == nullptr)
        return nullptr;
    comp->From = comp->Value();
    comp->To = volume;
    return comp;
}

} // namespace FrameWork::Tween
