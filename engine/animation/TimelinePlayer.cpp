#include "engine/animation/TimelinePlayer.h"

#include "engine/animation/SignalReceiver.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"

#include <cmath>

namespace Engine
{

void TimelinePlayer::SetAsset(std::shared_ptr<const TimelineAsset> a)
{
    asset = std::move(a);
    time = 0.0;
    fresh = true;
}

void TimelinePlayer::SetBinding(std::string_view trackName, SceneObject* target)
{
    for (auto& b : bindings)
    {
        if (b.first == trackName)
        {
            b.second = target;
            return;
        }
    }
    bindings.emplace_back(std::string(trackName), Ref<SceneObject>(target));
}

void TimelinePlayer::Play()
{
    if (!asset)
        return;
    if (!playing && time >= Duration() && extrapolationMode == WrapMode::None)
    {
        time = 0.0;
        fresh = true;
    }
    playing = true;
}

void TimelinePlayer::Pause()
{
    playing = false;
}

void TimelinePlayer::Stop()
{
    playing = false;
    time = 0.0;
    fresh = true;
}

void TimelinePlayer::SetTime(double t)
{
    time = t < 0.0 ? 0.0 : t;
    fresh = time <= 0.0;
}

void TimelinePlayer::Send(const TimelineTrack& track, size_t, const TimelineSignal& signal)
{
    SceneObject* target = GetSceneObject();
    for (const auto& b : bindings)
    {
        if (b.first == track.name)
            target = b.second.Get();
    }
    if (!target)
        return;
    const int n = target->ComponentCount();
    for (int i = 0; i < n; ++i)
    {
        if (auto* receiver = dynamic_cast<SignalReceiver*>(target->GetComponentAt(i)))
            receiver->OnSignal(signal.name);
    }
}

void TimelinePlayer::FireBetween(double from, double to, bool includeFrom)
{
    const std::shared_ptr<const TimelineAsset> a = asset; // a receiver may change the asset
    for (size_t t = 0; t < a->tracks.size(); ++t)
    {
        for (const TimelineSignal& s : a->tracks[t].signals)
        {
            const double st = static_cast<double>(s.time);
            if (st > to)
                break;
            if (st > from || (includeFrom && st >= from))
                Send(a->tracks[t], t, s);
        }
    }
}

void TimelinePlayer::Advance(float deltaTime)
{
    if (!playing || !asset)
        return;
    const double duration = Duration();
    const double before = time;
    const bool includeStart = fresh;
    fresh = false;
    double after = before + static_cast<double>(deltaTime);
    if (after < duration)
    {
        time = after;
        FireBetween(before, after, includeStart);
        return;
    }
    FireBetween(before, duration, includeStart);
    switch (extrapolationMode)
    {
    case WrapMode::None:
        time = duration;
        playing = false;
        break;
    case WrapMode::Hold:
        time = duration;
        break;
    case WrapMode::Loop:
        time = duration > 0.0 ? std::fmod(after, duration) : 0.0;
        if (duration > 0.0)
            FireBetween(0.0, time, true);
        break;
    }
}

void TimelinePlayer::OnBegin()
{
    if (playOnAwake)
        Play();
}

void TimelinePlayer::OnFrame()
{
    Advance(Time::DeltaTime());
}

} // namespace Engine
