#include "engine/animation/TimelinePlayer.h"

#include "engine/animation/SignalReceiver.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Engine
{

namespace
{
std::map<std::string, TimelinePlayer::ShotMixerFactory, std::less<>>& ShotTrackTypes()
{
    static std::map<std::string, TimelinePlayer::ShotMixerFactory, std::less<>> types;
    return types;
}
} // namespace

void TimelinePlayer::RegisterShotTrackType(std::string type, ShotMixerFactory factory)
{
    ShotTrackTypes()[std::move(type)] = std::move(factory);
}

void TimelinePlayer::UnregisterShotTrackType(std::string_view type)
{
    auto& types = ShotTrackTypes();
    if (auto it = types.find(type); it != types.end())
        types.erase(it);
}

void TimelinePlayer::StartGraph()
{
    if (graphStarted || !asset)
        return;
    graphStarted = true;
    const auto& types = ShotTrackTypes();
    for (size_t t = 0; t < asset->shotTracks.size(); ++t)
    {
        const TimelineShotTrack& track = asset->shotTracks[t];
        const auto it = types.find(track.type);
        if (it == types.end() || !it->second)
            continue;
        const int inputs = static_cast<int>(track.clips.size());
        std::unique_ptr<TimelineShotMixer> mixer = it->second(track, *this, inputs);
        if (!mixer)
            continue;
        shots.push_back({std::move(mixer), t, std::vector<TimelineShotInput>(track.clips.size())});
    }
    // A mixer's start may stop the player: walk a snapshot of the count.
    const size_t n = shots.size();
    for (size_t i = 0; i < n && i < shots.size(); ++i)
        shots[i].mixer->OnGraphStart();
}

void TimelinePlayer::DestroyGraph()
{
    if (!graphStarted)
        return;
    graphStarted = false;
    std::vector<ShotTrackState> ending = std::move(shots);
    shots.clear();
    for (ShotTrackState& s : ending)
        s.mixer->OnPlayableDestroy();
}

SceneObject* TimelinePlayer::Bound(std::string_view name) const
{
    for (const auto& b : bindings)
        if (b.first == name)
            return b.second.Get();
    return nullptr;
}

void TimelinePlayer::ProcessShots(float deltaTime)
{
    if (!asset)
        return;
    for (size_t i = 0; i < shots.size(); ++i)
    {
        ShotTrackState& state = shots[i];
        if (state.track >= asset->shotTracks.size())
            continue;
        const TimelineShotTrack& track = asset->shotTracks[state.track];
        state.mixer->PrepareFrame();
        for (size_t c = 0; c < track.clips.size() && c < state.inputs.size(); ++c)
        {
            const TimelineShotClip& clip = track.clips[c];
            TimelineShotInput& input = state.inputs[c];
            const double local = time - static_cast<double>(clip.start);
            input.shot = Bound(clip.camera);
            input.weight = clip.WeightAt(local);
            input.localTime = local < 0.0 ? 0.0 : std::min(local, static_cast<double>(clip.duration));
            input.duration = static_cast<double>(clip.duration);
        }
        state.mixer->ProcessFrame(state.inputs, playing, deltaTime);
    }
}

void TimelinePlayer::SetAsset(std::shared_ptr<const TimelineAsset> a)
{
    DestroyGraph();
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
    StartGraph();
}

void TimelinePlayer::Pause()
{
    playing = false;
}

void TimelinePlayer::Stop()
{
    DestroyGraph();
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
        ProcessShots(deltaTime);
        return;
    }
    FireBetween(before, duration, includeStart);
    switch (extrapolationMode)
    {
    case WrapMode::None:
        time = duration;
        playing = false;
        ProcessShots(deltaTime);
        DestroyGraph();
        break;
    case WrapMode::Hold:
        time = duration;
        ProcessShots(deltaTime);
        break;
    case WrapMode::Loop:
        time = duration > 0.0 ? std::fmod(after, duration) : 0.0;
        if (duration > 0.0)
            FireBetween(0.0, time, true);
        ProcessShots(deltaTime);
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
