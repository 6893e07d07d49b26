#include "engine/animation/TimelineAsset.h"

#include "engine/assets/AssetStore.h"

#include <algorithm>
#include <limits>

namespace Engine
{

namespace
{
// Authored times and lengths: a negative or non-finite value counts as 0.
float Seconds(float value)
{
    return value >= 0.0f && value <= std::numeric_limits<float>::max() ? value : 0.0f;
}
} // namespace

void TimelineAsset::Prepare()
{
    duration = Seconds(duration);
    for (TimelineTrack& t : tracks)
    {
        for (TimelineSignal& s : t.signals)
            s.time = Seconds(s.time);
        std::stable_sort(t.signals.begin(), t.signals.end(),
                         [](const TimelineSignal& a, const TimelineSignal& b) { return a.time < b.time; });
        if (!t.signals.empty())
            duration = std::max(duration, t.signals.back().time);
    }
    for (TimelineShotTrack& t : shotTracks)
        for (TimelineShotClip& c : t.clips)
        {
            c.start = Seconds(c.start);
            c.duration = Seconds(c.duration);
            c.easeIn = Seconds(c.easeIn);
            c.easeOut = Seconds(c.easeOut);
            duration = std::max(duration, Seconds(c.start + c.duration));
        }
}

float TimelineShotClip::WeightAt(double localTime) const
{
    const double length = static_cast<double>(duration);
    if (!(localTime >= 0.0) || !(localTime < length))
        return 0.0f;
    double weight = 1.0;
    if (easeIn > 0.0f && localTime < static_cast<double>(easeIn))
        weight = localTime / static_cast<double>(easeIn);
    const double fromEnd = length - localTime;
    if (easeOut > 0.0f && fromEnd < static_cast<double>(easeOut))
        weight = std::min(weight, fromEnd / static_cast<double>(easeOut));
    return static_cast<float>(weight);
}

std::shared_ptr<const TimelineAsset> TimelineAsset::Load(std::string_view address)
{
    return Load(AssetStore::Main(), address);
}

std::shared_ptr<const TimelineAsset> TimelineAsset::Load(const AssetStore& store, std::string_view address)
{
    LoadErrors errors{std::string(address)};
    std::optional<nlohmann::json> doc = store.LoadJson(address, errors);
    if (!doc || !doc->is_object())
    {
        if (errors.Empty())
            errors.Add("", "expected an object");
        errors.LogAll();
        return nullptr;
    }
    auto asset = std::make_shared<TimelineAsset>();
    JsonFieldReader reader(*doc, "", errors);
    asset->Fields(reader);
    if (!errors.Empty())
    {
        errors.LogAll();
        return nullptr;
    }
    asset->Prepare();
    return asset;
}

} // namespace Engine
