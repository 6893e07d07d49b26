#include "engine/animation/TimelinePlayer.h"

#include "engine/animation/SignalReceiver.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldVisitor.h"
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
    for (const TimelineBinding& b : bindings)
        if (b.track == name)
            return b.target.Get();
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
    ++jumps;
}

void TimelinePlayer::SetBinding(std::string_view trackName, SceneObject* target)
{
    for (TimelineBinding& b : bindings)
    {
        if (b.track == trackName)
        {
            b.target = target;
            return;
        }
    }
    bindings.push_back({std::string(trackName), Ref<SceneObject>(target)});
}

void TimelinePlayer::TakeAuthoredAsset()
{
    if (authoredTaken)
        return;
    authoredTaken = true;
    if (extrapolationMode != WrapMode::None && extrapolationMode != WrapMode::Hold &&
        extrapolationMode != WrapMode::Loop)
        extrapolationMode = WrapMode::None;
    // An asset given by code wins over the authored one.
    if (asset)
        return;
    if (!authoredAddress.empty())
    {
        SetAsset(TimelineAsset::Load(authoredAddress));
        return;
    }
    if (!(authored.duration > 0.0f) && authored.tracks.empty() && authored.shotTracks.empty())
        return;
    auto inline_ = std::make_shared<TimelineAsset>(std::move(authored));
    authored = TimelineAsset{};
    inline_->Prepare();
    SetAsset(std::move(inline_));
}

void TimelinePlayer::Play()
{
    TakeAuthoredAsset();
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
    ++jumps;
}

void TimelinePlayer::SetTime(double t)
{
    time = t >= 0.0 ? t : 0.0;
    fresh = time <= 0.0;
    ++jumps;
}

void TimelinePlayer::Send(const TimelineTrack& track, const TimelineSignal& signal)
{
    // An unbound track signals the player's own object; a bound one its target, while it lives.
    SceneObject* target = GetSceneObject();
    for (const TimelineBinding& b : bindings)
    {
        if (b.track == track.name)
        {
            target = b.target.Get();
            break;
        }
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

bool TimelinePlayer::FireBetween(double from, double to, bool includeFrom)
{
    const std::shared_ptr<const TimelineAsset> a = asset; // a receiver may change the asset
    const uint32_t jumpsBefore = jumps;
    for (const TimelineTrack& track : a->tracks)
    {
        for (const TimelineSignal& s : track.signals)
        {
            const double st = static_cast<double>(s.time);
            if (st > to)
                break;
            if (st > from || (includeFrom && st >= from))
            {
                Send(track, s);
                // The time moved (a loop back, a stop): what lay ahead of it is not passed.
                if (jumps != jumpsBefore)
                    return false;
            }
        }
    }
    return true;
}

void TimelinePlayer::Advance(float deltaTime)
{
    if (!playing || !asset)
        return;
    const double duration = Duration();
    const double before = time;
    const bool includeStart = fresh;
    fresh = false;
    const double after = before + static_cast<double>(deltaTime);
    if (after < duration)
    {
        time = after;
        FireBetween(before, after, includeStart);
        ProcessShots(deltaTime);
        return;
    }
    if (!FireBetween(before, duration, includeStart))
    {
        // A receiver moved the time at the end (a loop signal on the last frame): play on from there.
        ProcessShots(deltaTime);
        return;
    }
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

void TimelinePlayer::OnCreated()
{
    TakeAuthoredAsset();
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

void TimelineBinding::Fields(FieldVisitor& f)
{
    f.Field("track", track);
    f.Field("target", target);
}

void TimelinePlayer::Fields(FieldVisitor& f)
{
    f.Field("asset", authoredAddress);
    f.Field("timeline", authored);
    f.Field("playOnAwake", playOnAwake);
    f.Field("extrapolationMode", extrapolationMode);
    f.Field("bindings", bindings);
    // What the file authored is the asset at once, so that its length reads before the first activation.
    authoredTaken = false;
    TakeAuthoredAsset();
}

void RegisterTimelineComponents()
{
    ComponentRegistry::Register<TimelinePlayer>("TimelinePlayer");
}

} // namespace Engine
