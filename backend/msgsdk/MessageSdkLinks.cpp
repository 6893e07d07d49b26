/*
 * Forwards the phone's backend operations to the message SDK, keeping no state of its own.
 * Conference calls, start-up and teardown go through the static NetworkAdapter, while the two
 * volumes go straight to the voice manager's instance. Only the speaker callback is adapted on the
 * way, from speaker objects to plain uid strings. Components are registered by name and put on the
 * shell object at most once.
 */
#include "backend/msgsdk/MessageSdkLinks.h"

#include "backend/msgsdk/AsyncSystem.h"
#include "backend/msgsdk/ConferenceVoiceManager.h"
#include "backend/msgsdk/DisplayLog.h"
#include "backend/msgsdk/NetworkAdapter.h"
#include "backend/msgsdk/QuilloSdkManager.h"
#include "backend/msgsdk/QuilloSdkMsgReceiver.h"
#include "backend/msgsdk/RiravavevE8Vidur.h"
#include "backend/msgsdk/ToastUtils.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Log.h"

namespace QuilloMsgSDK
{

// Static, so it hides the base version instead of overriding it; the explicit call to the base is
// what gets the gateway links' own components registered.
void MessageSdkLinks::RegisterComponents()
{
    PhoneBackendLinks::RegisterComponents();
    Engine::ComponentRegistry::Register<FrameWork::AsyncSystem>("AsyncSystem");
    Engine::ComponentRegistry::Register<QuilloSdkMsgReceiver>("QuilloSdkMsgReceiver");
    Engine::ComponentRegistry::Register<AnimationEvent>("AnimationEvent");
    Engine::ComponentRegistry::Register<ToastTimer>("ToastTimer");
    Engine::ComponentRegistry::Register<DisplayLog>("DisplayLog");
    FrameWork::Analytics::RiravavevE8Vidur::Register();
}

void MessageSdkLinks::VoiceJoinConference(uint64_t conferenceId, std::string_view userId)
{
    // The view is copied into a string here, so the caller's buffer need only last for this call.
    Framework::NetworkAdapter::VoiceJoinConference(conferenceId, std::string(userId));
}

void MessageSdkLinks::VoiceLeaveConference()
{
    Framework::NetworkAdapter::VoiceLeaveConference();
}

void MessageSdkLinks::VoiceStartAudio()
{
    Framework::NetworkAdapter::VoiceStartAudio();
}

void MessageSdkLinks::VoiceStopAudio()
{
    Framework::NetworkAdapter::VoiceStopAudio();
}

void MessageSdkLinks::VoiceOpenMic()
{
    Framework::NetworkAdapter::VoiceOpenMic();
}

void MessageSdkLinks::VoiceCloseMic()
{
    Framework::NetworkAdapter::VoiceCloseMic();
}

void MessageSdkLinks::VoiceSetGameVoiceAction(SpeakersCallback callback)
{
    // An empty callback is passed on as null instead of being wrapped: the wrapping lambda would
    // itself count as set, and calling the empty function inside it would throw
    // std::bad_function_call.
    if (!callback)
    {
        Framework::NetworkAdapter::VoiceSetGameVoiceAction(nullptr);
        return;
    }
    Framework::NetworkAdapter::VoiceSetGameVoiceAction(
        [callback = std::move(callback)](const SpeakerList& speakers)
        {
            // Order and duplicates are kept: speakers with uids 12 and 34 give {"12", "34"}, and
            // an empty list still calls back, with no ids.
            std::vector<std::string> ids;
            ids.reserve(speakers.size());
            for (const Speaker& speaker : speakers)
                ids.push_back(speaker.getSpeakerUid());
            callback(ids);
        });
}

void MessageSdkLinks::StartUp()
{
    // Goes straight to the facade with no base step, unlike Destroy, which runs the base's
    // teardown first.
    Framework::NetworkAdapter::StartUp();
}

void MessageSdkLinks::Destroy()
{
    PhoneBackendLinks::Destroy(); // the version check's receiver
    Framework::NetworkAdapter::Destroy();
    Engine::Log::Info("MessageSdkLinks: gateway, chat and voice torn down");
}

void MessageSdkLinks::AddMainThreadQueue(Engine::SceneObject& shell)
{
    // Each component is looked up before it is added, so a repeated call on the same shell leaves
    // one queue and one receiver.
    if (shell.GetComponent<FrameWork::AsyncSystem>() == nullptr)
        shell.AddComponent<FrameWork::AsyncSystem>();
    if (shell.GetComponent<QuilloSdkMsgReceiver>() == nullptr)
        shell.AddComponent<QuilloSdkMsgReceiver>();
}

void MessageSdkLinks::SetReceiverObjectMethod(std::string_view objectName)
{
    QuilloSdkManager::Instance().SetReceiverObjectMethod(std::string(objectName));
}

void MessageSdkLinks::ApplyPlaybackSignalVolume(int volume)
{
    ConferenceVoiceManager::GetInstance().AdjustPlaybackSignalVolume(volume);
}

void MessageSdkLinks::ApplyRecordingSignalVolume(int volume)
{
    ConferenceVoiceManager::GetInstance().AdjustRecordingSignalVolume(volume);
}

} // namespace QuilloMsgSDK
