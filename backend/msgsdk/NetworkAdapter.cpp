#include "backend/msgsdk/NetworkAdapter.h"

#include "backend/gateway/SDKConfig.h"
#include "backend/gateway/TransportManager.h"
#include "backend/msgsdk/ConferenceVoiceManager.h"
#include "backend/msgsdk/HistoryChat.h"
#include "backend/msgsdk/TextChatManager.h"
#include "engine/services/Log.h"
#include "framework/util/DateTimeUtils.h"

#include <charconv>

namespace Framework
{
namespace
{
using HalberdTransport::TransportManager;
using QuilloMsgSDK::ConferenceVoiceManager;
using QuilloMsgSDK::TextChatManager;

struct State
{
    std::vector<NetworkAdapter::NetworkErrorListener> onNetworkError;
    Engine::Event showLoading, hideLoading, kicked, expired, disconnected, reConnected;
    QuilloMsgSDK::MsgListenerEntity msgListener;
    QuilloMsgSDK::AudioListenerEntity audioListener;
    QuilloMsgSDK::QuilloVoipCallbackEntity voipCallback;
    int32_t incrId = 0;
    std::string _serverAppid;
    std::string _mUid;
    std::string _voiceAppId;
    std::string _token;
};

State& S()
{
    static State state;
    return state;
}

QuilloMsgSDK::HistoryChat::Identity Identity()
{
    return {S()._mUid, S()._token, S()._voiceAppId, S()._serverAppid};
}
} // namespace

std::vector<NetworkAdapter::NetworkErrorListener>& NetworkAdapter::OnNetworkError()
{
    return S().onNetworkError;
}
Engine::Event& NetworkAdapter::ShowLoading()
{
    return S().showLoading;
}
Engine::Event& NetworkAdapter::HideLoading()
{
    return S().hideLoading;
}
Engine::Event& NetworkAdapter::Kicked()
{
    return S().kicked;
}
Engine::Event& NetworkAdapter::Expired()
{
    return S().expired;
}
Engine::Event& NetworkAdapter::Disconnected()
{
    return S().disconnected;
}
Engine::Event& NetworkAdapter::ReConnected()
{
    return S().reConnected;
}
QuilloMsgSDK::MsgListenerEntity& NetworkAdapter::MsgListenerEntity()
{
    return S().msgListener;
}
QuilloMsgSDK::QuilloVoipCallbackEntity& NetworkAdapter::QuilloVoipCallbackEntity()
{
    return S().voipCallback;
}
const std::string& NetworkAdapter::ServerAppid()
{
    return S()._serverAppid;
}
const std::string& NetworkAdapter::Uid()
{
    return S()._mUid;
}

bool NetworkAdapter::StartUp()
{
    const std::optional<std::string>& host = HalberdTransport::SDKConfig::Instance().Host();
    Engine::Log::Info("TransportManager host " + host.value_or(""));
    if (!host)
    {
        Engine::Log::Error("NetworkAdapter: no gate host; the gateway is not started");
        return false;
    }
    TransportManager* manager = TransportManager::Instance();
    if (manager == nullptr)
        return false;
    manager->StartUp(*host, HalberdTransport::WebSocketClient::LogLevel::None);
    return true;
}

bool NetworkAdapter::Init(const std::string& uid, const std::string& serverAppid,
                          const std::string& securityKey, const std::string& serviceToken,
                          const std::string& voiceAppid, const std::string& voiceToken)
{
    uint64_t userId = 0;
    const char* end = uid.data() + uid.size();
    const auto [at, ec] = std::from_chars(uid.data(), end, userId);
    if (uid.empty() || ec != std::errc() || at != end)
    {
        Engine::Log::Error("NetworkAdapter.Init: the uid is not an unsigned decimal number");
        return false;
    }
    if (TransportManager* manager = TransportManager::Instance())
    {
        manager->RealNameInit(userId, securityKey, serviceToken);
        // Each replaces what was there: a second Init never doubles them.
        manager->Kicked.Clear();
        manager->Kicked.Add(&NetworkAdapter::OnKicked);
        manager->Expired.Clear();
        manager->Expired.Add(&NetworkAdapter::OnExpired);
        manager->Disconnect.Clear();
        manager->Disconnect.Add(
            []
            {
                if (S().disconnected.HasListeners())
                    S().disconnected.Invoke();
            });
        manager->ReConnected.Clear();
        manager->ReConnected.Add(
            []
            {
                if (S().reConnected.HasListeners())
                    S().reConnected.Invoke();
            });
    }
    State& s = S();
    s._serverAppid = serverAppid;
    s._mUid = uid;
    s._voiceAppId = voiceAppid;
    s._token = voiceToken;
    TextChatManager::GetInstance().Init(s._mUid, s._serverAppid, s._voiceAppId, s._token, &s.msgListener);
    ConferenceVoiceManager::GetInstance().Init(s._mUid, s._serverAppid, s._voiceAppId, &s.voipCallback);
    return true;
}

void NetworkAdapter::OnKicked()
{
    if (S().kicked.HasListeners())
        S().kicked.Invoke();
    TextChatManager::GetInstance().Destroy();
    ConferenceVoiceManager::GetInstance().Destroy();
}

void NetworkAdapter::OnExpired()
{
    if (S().expired.HasListeners())
        S().expired.Invoke();
    TextChatManager::GetInstance().Destroy();
    ConferenceVoiceManager::GetInstance().Destroy();
}

void NetworkAdapter::ChatJoinChannel(const std::string& channelName)
{
    TextChatManager::GetInstance().JoinChannel(channelName);
}

void NetworkAdapter::ChatLeaveChannel(const std::string& channelName)
{
    TextChatManager::GetInstance().LeaveChannel(channelName);
}

void NetworkAdapter::VoiceJoinConference(uint64_t conferenceId, const std::string& uid)
{
    ConferenceVoiceManager::GetInstance().JoinConference(conferenceId, uid);
}

void NetworkAdapter::VoiceLeaveConference()
{
    ConferenceVoiceManager::GetInstance().LeaveConference();
}

void NetworkAdapter::VoiceStartAudio()
{
    ConferenceVoiceManager::GetInstance().StartAudio();
}

void NetworkAdapter::VoiceStopAudio()
{
    ConferenceVoiceManager::GetInstance().StopAudio();
}

void NetworkAdapter::VoiceOpenMic()
{
    ConferenceVoiceManager::GetInstance().OpenMic();
}

void NetworkAdapter::VoiceCloseMic()
{
    ConferenceVoiceManager::GetInstance().CloseMic();
}

void NetworkAdapter::VoiceSetGameVoiceAction(QuilloMsgSDK::SpeakersAction gameVoiceAction)
{
    ConferenceVoiceManager::GetInstance().GameVoiceAction = std::move(gameVoiceAction);
}

void NetworkAdapter::SendAnonymous(const Quillo::Google::Protobuf::IMessage* message, const std::string& cmd)
{
    if (TransportManager* manager = TransportManager::Instance())
        manager->SendAnonymous(cmd, message, false);
}

void NetworkAdapter::SendPackage(const Quillo::Google::Protobuf::IMessage* message, const std::string& cmd,
                                 const std::vector<uint8_t>* userData)
{
    if (TransportManager* manager = TransportManager::Instance())
        manager->SendPackage(cmd, message, userData, false);
}

void NetworkAdapter::SendChatMsg(const QuilloMsgSDK::TextChatMsg& rtm)
{
    const std::string to = rtm.to.value_or("");
    switch (rtm.channel)
    {
    case CHANNEL_USER:
        TextChatManager::GetInstance().SendPeerMessage(to, rtm);
        break;
    case CHANNEL_ROOM:
    case CHANNEL_WORLD:
        TextChatManager::GetInstance().SendMessageToChannel(to, rtm);
        break;
    default:
        break;
    }
}

QuilloMsgSDK::TextChatMsg NetworkAdapter::GenTextChatMessage(const std::string& from, const std::string& to,
                                                             const std::string& msg,
                                                             std::optional<std::vector<uint8_t>> content,
                                                             int32_t channel, int32_t bType)
{
    ++S().incrId;
    QuilloMsgSDK::TextChatMsg message;
    message.from = from;
    message.to = to;
    message.text = msg;
    message.content = std::move(content);
    message.bodyType = bType;
    message.msgId = S().incrId;
    message.sentTime = GetSendTime();
    message.channel = channel;
    return message;
}

int32_t NetworkAdapter::GetSendTime()
{
    return static_cast<int32_t>(FrameWork::Utils::DateTimeUtils::TimeStamp());
}

void NetworkAdapter::HistoryChatInfo(const std::string& senderId, const std::string& revicerId,
                                     int32_t offset, int32_t limit,
                                     std::function<void(const std::string& url)> action)
{
    QuilloMsgSDK::HistoryChat::Query(Identity(), senderId, revicerId, offset, limit, std::move(action));
}

void NetworkAdapter::HistoryChatMessage(
    const std::string& msgUrl, std::function<void(const QuilloMsgSDK::QuilloMessage& message)> action)
{
    QuilloMsgSDK::HistoryChat::Fetch(Identity(), msgUrl, std::move(action));
}

void NetworkAdapter::Destroy()
{
    // None at the application's end, or when the gateway never existed.
    if (TransportManager* manager = TransportManager::Existing())
        manager->Dispose();
    TextChatManager::GetInstance().Destroy();
    ConferenceVoiceManager::GetInstance().Destroy();
}

void NetworkAdapter::ResetForTests()
{
    State& s = S();
    s.onNetworkError.clear();
    s.showLoading.Clear();
    s.hideLoading.Clear();
    s.kicked.Clear();
    s.expired.Clear();
    s.disconnected.Clear();
    s.reConnected.Clear();
    s.msgListener = QuilloMsgSDK::MsgListenerEntity();
    s.voipCallback = QuilloMsgSDK::QuilloVoipCallbackEntity();
    s.incrId = 0;
    s._serverAppid.clear();
    s._mUid.clear();
    s._voiceAppId.clear();
    s._token.clear();
}

} // namespace Framework
