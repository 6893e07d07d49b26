#pragma once
// A timeline as authored: a duration, signal tracks (named signals at times) and shot tracks (clips of
// camera shots, each bound by name to a scene object, that a mixer of the track's type blends).
//
//     { "duration": 6.5, "tracks": [ { "name": "Door", "signals": [ { "time": 2, "name": "OpenDoor" } ] } ],
//       "shotTracks": [ { "name": "Intro", "type": "LevelVCamTrack", "cullingMask": 4,
//                         "clips": [ { "start": 0, "duration": 3, "easeIn": 0, "easeOut": 1, "camera":
//                         "Shot1" } ] } ] }
#include "engine/assets/FieldVisitor.h"

#include <cstdint>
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

struct TimelineShotClip
{
    float start = 0.0f;
    float duration = 0.0f;
    // Seconds over which the clip's weight rises from 0 at its start and falls to 0 at its end.
    float easeIn = 0.0f;
    float easeOut = 0.0f;
    // The binding name of the shot's object.
    std::string camera;

    // The clip's weight at its local time: 0 outside it, the eases inside.
    float WeightAt(double localTime) const;

    void Fields(FieldVisitor& f)
    {
        f.Field("start", start);
        f.Field("duration", duration);
        f.Field("easeIn", easeIn);
        f.Field("easeOut", easeOut);
        f.Field("camera", camera);
    }
};

struct TimelineShotTrack
{
    std::string name;
    // The mixer type (TimelinePlayer::RegisterShotTrackType); a track of an unknown type plays nothing.
    std::string type;
    int32_t cullingMask = -1;
    std::vector<TimelineShotClip> clips;

    void Fields(FieldVisitor& f)
    {
        f.Field("name", name);
        f.Field("type", type);
        f.Field("cullingMask", cullingMask);
        f.Field("clips", clips);
    }
};

class TimelineAsset
{
public:
    float duration = 0.0f;
    std::vector<TimelineTrack> tracks;
    std::vector<TimelineShotTrack> shotTracks;

    void Fields(FieldVisitor& f)
    {
        f.Field("duration", duration);
        f.Field("tracks", tracks);
        f.Field("shotTracks", shotTracks);
    }
    // Sorts signals; the duration covers the last signal and the end of the last clip.
    void Prepare();

    static std::shared_ptr<const TimelineAsset> Load(const AssetStore& store, std::string_view address);
    static std::shared_ptr<const TimelineAsset> Load(std::string_view address);
};

} // namespace Engine
