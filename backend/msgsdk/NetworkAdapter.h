#pragma once
// The phone client's single entry of the message SDK. The start-up shell opens the gateway through it
// (StartUp, anonymous channel) and tears the links down (Destroy); the script assembly, after its
// login, hands it the user's ids and tokens (Init): the gateway moves to its real-name channel, text
// chat logs in and the voice engine is prepared. It routes gateway sends, chat, chat history and voice
// commands, and re-raises the gateway's session events. Main thread only.
#include "backend/msgsdk/MsgListenerEntity.h"
#include "backend/msgsdk/TextChatMsg.h"
#include "engine/scene/Event.h"
#include "protocol/IMessage.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Framework
{

class NetworkAdapter
{
public:
    static constexpr int32_t CHANNEL_USER = 1;
    static constexpr int32_t CHANNEL_ROOM = 2;
    static constexpr int32_t CHANNEL_GROUP = 3;
    static constexpr int32_t CHANNEL_WORLD = 4;
    static constexpr int32_t BODY_TYPE_CUSTOM = 0;
    static constexpr int32_t BODY_TYPE_TEXT = 1;
    static constexpr int32_t BODY_TYPE_AUDIO = 2;
    static constexpr int32_t BODY_TYPE_EMOJI = 3;

    using NetworkErrorListener = std::function<void(int32_t code, const std::string& message)>;

    // Declared for the script assembly; nothing here raises the first three.
    static std::vector<NetworkErrorListener>& OnNetworkError();
    static Engine::Event& ShowLoading();
    static Engine::Event& HideLoading();
    static Engine::Event& Kicked();
    static Engine::Event& Expired();
    static Engine::Event& Disconnected();
    static Engine::Event& ReConnected();

    static QuilloMsgSDK::MsgListenerEntity& MsgListenerEntity();
    static QuilloMsgSDK::QuilloVoipCallbackEntity& QuilloVoipCallbackEntity();

    // Opens the gateway on the configured host (anonymous channel); false, logged, without a host.
    static bool StartUp();
    // False (logged, nothing changed) for a uid that is not an unsigned decimal number.
    static bool Init(const std::string& uid, const std::string& serverAppid, const std::string& securityKey,
                     const std::string& serviceToken, const std::string& voiceAppid,
                     const std::string& voiceToken);
    static void ChatJoinChannel(const std::string& channelName);
    static void ChatLeaveChannel(const std::string& channelName);
    static void VoiceJoinConference(uint64_t conferenceId, const std::string& uid);
    static void VoiceLeaveConference();
    static void VoiceStartAudio();
    static void VoiceStopAudio();
    static void VoiceOpenMic();
    static void VoiceCloseMic();
    static void VoiceSetGameVoiceAction(QuilloMsgSDK::SpeakersAction gameVoiceAction);
    static void SendAnonymous(const Quillo::Google::Protobuf::IMessage* message, const std::string& cmd);
    static void SendPackage(const Quillo::Google::Protobuf::IMessage* message, const std::string& cmd,
                            const std::vector<uint8_t>* userData);
    static void SendChatMsg(const QuilloMsgSDK::TextChatMsg& rtm);
    static QuilloMsgSDK::TextChatMsg GenTextChatMessage(const std::string& from, const std::string& to,
                                                        const std::string& msg,
                                                        std::optional<std::vector<uint8_t>> content,
                                                        int32_t channel, int32_t bType);
    static int32_t GetSendTime();
    static void HistoryChatInfo(const std::string& senderId, const std::string& revicerId, int32_t offset,
                                int32_t limit, std::function<void(const std::string& url)> action);
    static void HistoryChatMessage(const std::string& msgUrl,
                                   std::function<void(const QuilloMsgSDK::QuilloMessage& message)> action);
    static void Destroy();

    static const std::string& ServerAppid();
    static const std::string& Uid();
    // Back to a fresh process's state (ids, counter, events, callbacks); tests only.
    static void ResetForTests();

private:
    static void OnKicked();
    static void OnExpired();
};

} // namespace Framework
