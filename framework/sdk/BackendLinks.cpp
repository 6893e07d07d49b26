/*
 * Keeps one process-wide pointer to the backend links and answers for them when nobody has set
 * any. Callers go through Get, which falls back to a static AbsentBackendLinks. Its voice calls
 * end in Note, while the start-up calls it inherits end in NoteNoStartUpLinks, each logging once
 * per object. Volumes are kept per object, so values set on the absent links do not carry over to
 * links set later.
 */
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

// Clamps before storing, so 130 is remembered and applied as 100, and -5 as 0.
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

void BackendLinks::NoteNoStartUpLinks()
{
    if (_startUpNoted)
        return;
    _startUpNoted = true;
    Framework::Log::Info("BackendLinks: no gateway or version-check links in this process");
}

void BackendLinks::SetUpTls()
{
    NoteNoStartUpLinks();
}

void BackendLinks::CheckForUpdate(std::string_view, std::string_view)
{
    NoteNoStartUpLinks();
    Framework::Log::Warn("BackendLinks: version check failed: no links");
    // Null tells the receiver that the check failed, and it arrives before this call returns.
    ReportVersionCheck(nullptr);
}

void BackendLinks::StartUp()
{
    NoteNoStartUpLinks();
}

void BackendLinks::Destroy()
{
    NoteNoStartUpLinks();
}

void BackendLinks::AddMainThreadQueue(Engine::SceneObject&)
{
    NoteNoStartUpLinks();
}

void BackendLinks::SetReceiverObjectMethod(std::string_view)
{
    NoteNoStartUpLinks();
}

BackendLinks& BackendLinks::Get()
{
    static AbsentBackendLinks absent;
    // Looked up on each call, so a reference kept from before Set still points to the old links.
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
