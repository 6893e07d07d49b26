#include "framework/sdk/BackendLinks.h"

#include "framework/log/Log.h"

#include <algorithm>

namespace FrameWork
{

namespace
{
BackendLinks*& Current()
{
    static BackendLinks* links = nullptr;
    return links;
}
} // namespace

void BackendLinks::AdjustPlaybackSignalVolume(int volume)
{
    _playbackVolume = std::clamp(volume, 0, 100);
    ApplyPlaybackSignalVolume(_playbackVolume);
}

void BackendLinks::AdjustRecordingSignalVolume(int volume)
{
    _recordingVolume = std::clamp(volume, 0, 100);
    ApplyRecordingSignalVolume(_recordingVolume);
}

BackendLinks& BackendLinks::Get()
{
    static AbsentBackendLinks absent;
    return Current() ? *Current() : absent;
}

void BackendLinks::Set(BackendLinks* links)
{
    Current() = links;
}

void AbsentBackendLinks::Note()
{
    if (_logged)
        return;
    _logged = true;
    Framework::Log::Info("BackendLinks: no voice engine in this process");
}

void AbsentBackendLinks::VoiceJoinConference(uint64_t, std::string_view)
{
    Note();
}

void AbsentBackendLinks::VoiceLeaveConference()
{
    Note();
}

void AbsentBackendLinks::VoiceStartAudio()
{
    Note();
}

void AbsentBackendLinks::VoiceStopAudio()
{
    Note();
}

void AbsentBackendLinks::VoiceOpenMic()
{
    Note();
}

void AbsentBackendLinks::VoiceCloseMic()
{
    Note();
}

void AbsentBackendLinks::VoiceSetGameVoiceAction(SpeakersCallback)
{
    Note();
}

} // namespace FrameWork
