/*
 * Provides test doubles that install themselves as the current links or bridge when constructed
 * and uninstall themselves when destroyed. Code under test reaches them through the usual Get, and
 * a test then reads the call texts and the simulated state. No real voice engine or platform call
 * is made.
 */
#pragma once
// Recording links and bridge for tests: they keep every call, in order.
#include "framework/sdk/AndroidBridge.h"
#include "framework/sdk/BackendLinks.h"

#include <string>
#include <vector>

namespace FrameWork::Testing
{

// Besides the texts in calls, it tracks the state the calls would lead to, so a test can check
// either the sequence or the end result. The start-up operations are not overridden and keep the
// base behaviour, so CheckForUpdate still reports null.
class RecordingBackendLinks : public BackendLinks
{
public:
    RecordingBackendLinks() { BackendLinks::Set(this); }
    ~RecordingBackendLinks() override
    {
        // Uninstalls only itself: if a second recorder was set after this one, destroying this one
        // leaves the second in place.
        if (&BackendLinks::Get() == this)
            BackendLinks::Set(nullptr);
    }

    std::vector<std::string> calls;
    uint64_t joined = 0; // the conference joined now
    bool speaker = false;
    bool microphone = false;
    SpeakersCallback speakers;

    void VoiceJoinConference(uint64_t id, std::string_view userId) override
    {
        // Joining conference 7 as user "42" records "Join 7 42".
        calls.push_back("Join " + std::to_string(id) + " " + std::string(userId));
        joined = id;
    }
    void VoiceLeaveConference() override
    {
        calls.push_back("Leave");
        // Zero stands for no conference.
        joined = 0;
    }
    void VoiceStartAudio() override
    {
        calls.push_back("StartAudio");
        speaker = true;
    }
    void VoiceStopAudio() override
    {
        calls.push_back("StopAudio");
        speaker = false;
    }
    void VoiceOpenMic() override
    {
        calls.push_back("OpenMic");
        microphone = true;
    }
    void VoiceCloseMic() override
    {
        calls.push_back("CloseMic");
        microphone = false;
    }
    // Keeps the callback so that a test can invoke it with its own speaker list; nothing is added
    // to calls.
    void VoiceSetGameVoiceAction(SpeakersCallback callback) override { speakers = std::move(callback); }
};

class RecordingAndroidBridge : public AndroidBridge
{
public:
    RecordingAndroidBridge() { AndroidBridge::Set(this); }
    ~RecordingAndroidBridge() override
    {
        if (&AndroidBridge::Get() == this)
            AndroidBridge::Set(nullptr);
    }

    std::vector<std::string> calls;
    // Set by the test: the answer HasPermission gives for whatever permission is asked.
    // RequestPermission leaves it unchanged.
    bool permission = false;
    int intResult = 0;

    std::string CallStatic(std::string_view className, std::string_view method,
                           const std::vector<std::string>&) override
    {
        // The arguments are left out of the text, and the result is an empty string.
        calls.push_back("CallStatic " + std::string(className) + "." + std::string(method));
        return {};
    }
    int64_t GetSystemService(std::string_view name) override
    {
        calls.push_back("GetSystemService " + std::string(name));
        // A fixed non-zero handle, which CallInt accepts but ignores.
        return 1;
    }
    int CallInt(int64_t, std::string_view method, const std::vector<int>& args) override
    {
        // Method "setMode" with arguments 3 and 0 is recorded as "CallInt setMode 3 0".
        std::string call = "CallInt " + std::string(method);
        for (int a : args)
            call += " " + std::to_string(a);
        calls.push_back(call);
        return intResult;
    }
    bool HasPermission(std::string_view) override { return permission; }
    void RequestPermission(std::string_view permission) override
    {
        calls.push_back("RequestPermission " + std::string(permission));
    }
};

} // namespace FrameWork::Testing
