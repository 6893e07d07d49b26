#pragma once
// A timeline as authored: a duration and signal tracks, each a list of named signals at times.
//
//     { "duration": 6.5, "tracks": [ { "name": "Door", "signals": [ { "time": 2, "name": "OpenDoor" } ] } ] }
#include "engine/assets/FieldVisitor.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class AssetStore;

struct TimelineSignal
{
    float time = 0.0f;
    std::string name;

    void Fields(FieldVisitor& f)
    {
        f.Field("time", time);
        f.Field("name", name);
    }
};

struct TimelineTrack
{
    std::string name;
    std::vector<TimelineSignal> signals; // sorted by time on load

    void Fields(FieldVisitor& f)
    {
        f.Field("name", name);
        f.Field("signals", signals);
    }
};

class TimelineAsset
{
public:
    float duration = 0.0f;
    std::vector<TimelineTrack> tracks;

    void Fields(FieldVisitor& f)
    {
        f.Field("duration", duration);
        f.Field("tracks", tracks);
    }
    // Sorts signals; the duration covers the last signal.
    void Prepare();

    static std::shared_ptr<const TimelineAsset> Load(const AssetStore& store, std::string_view address);
    static std::shared_ptr<const TimelineAsset> Load(std::string_view address);
};

} // namespace Engine
