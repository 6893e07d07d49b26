/*
 * Runs one chat session at a time. Init stores the ids, fills the event handlers, creates the
 * client and logs in; the login-success event then joins the world channel, and Destroy ends the
 * session. Texts from peers and channels meet in OnTextMessage, which parses them, sets time and
 * sender and passes them to the listener through GenMessage; sent messages are echoed through the
 * same conversion. _lock is released before a channel's Join, Leave or SendMessage and before the
 * listener is called.
 */
#include "backend/msgsdk/TextChatManager.h"

#include "engine/services/Log.h"

#include <vector>

namespace QuilloMsgSDK
{
namespace
{
// Used while no service is set. Its null client makes Login and JoinChannel return early, and the
// log line is written once however often a client is asked for.
class UnavailableTextChat final : public ITextChatService
{
public:
    std::shared_ptr<IRtmClient> CreateClient(const std::string&,
                                             std::shared_ptr<RtmClientEventHandler>) override
    {
        std::lock_guard guard(_lock);
        if (!_logged)
        {
            _logged = true;
            Engine::Log::Info("TextChatManager: no text-chat service in this build; chat stays off");
        }
        return nullptr;
    }

private:
    std::mutex _lock;
    bool _logged = false;
};

// A borrowed pointer: nothing here deletes the service, so its owner must keep it alive while it
// is set. Setting null brings the fallback back.
ITextChatService*& Current()
{
    static ITextChatService* service = nullptr;
    return service;
}
} // namespace

ITextChatService& ITextChatService::Get()
{
    static UnavailableTextChat unavailable;
    return Current() ? *Current() : unavailable;
}

void ITextChatService::Set(ITextChatService* service)
{
    Current() = service;
}

TextChatManager::TextChatManager()
{
    _MessageOptions.enableOfflineMessaging = true;
    _MessageOptions.enableHistoricalMessaging = true;
}

TextChatManager::~TextChatManager()
{
    if (rtmClient)
        rtmClient->Dispose();
}

void TextChatManager::Init(const std::string& uid, const std::string& serverAppid,
                           const std::string& voiceAppid, const std::string& voiceToken,
                           IMXMsgCallback* msglistener)
{
    // A second Init without Destroy ends the old session first: its client raises nothing more and its
    // channels are gone before the ids change.
    if (rtmClient)
        Destroy();
    server_appid = serverAppid;
    appId = voiceAppid;
    token = voiceToken;
    // With serverAppid "77" and uid "5" the user is known to the service as "77_5"; SenderUid
    // reverses this for incoming messages.
    mUid = serverAppid + "_" + uid;
    mMXMsgCallback = msglistener;
    clientEventHandler = std::make_shared<RtmClientEventHandler>();
    channelEventHandler = std::make_shared<RtmChannelEventHandler>();
    callEventHandler = std::make_shared<RtmCallEventHandler>();
    // The handlers are filled before the client receives them, so that even an event raised early
    // finds its callback set.
    Subscribe();
    rtmClient = ITextChatService::Get().CreateClient(appId, clientEventHandler);
    if (rtmClient)
        callManager = rtmClient->GetRtmCallManager(callEventHandler);
    Login();
}

void TextChatManager::Subscribe()
{
    clientEventHandler->OnLoginSuccess = [this] { JoinChannel(WorldChannel); };
    clientEventHandler->OnMessageReceivedFromPeer =
        [this](const std::string& peerId, const RtmTextMessage& message)
    {
        // Peer texts flagged as offline messages do not reach the listener; channel texts are
        // passed on without this test.
        if (message.isOfflineMessage)
            return;
        OnTextMessage(peerId, message);
    };
    clientEventHandler->OnImageMediaUploadResult = [this](int64_t, const RtmImageMessage& image, int32_t)
    {
        std::lock_guard guard(_lock);
        _imageMediaId = image.mediaId;
    };
    clientEventHandler->OnImageMessageReceivedFromPeer =
        [this](const std::string&, const RtmImageMessage& image)
    {
        std::lock_guard guard(_lock);
        RcvImageMessage = std::make_shared<RtmImageMessage>(image);
    };
    channelEventHandler->OnMessageReceived =
        [this](const std::string& memberId, const RtmTextMessage& message)
    { OnTextMessage(memberId, message); };
}

void TextChatManager::Login()
{
    if (mUid.empty() || appId.empty() || !rtmClient)
        return;
    rtmClient->Login(token, mUid);
}

std::string TextChatManager::SenderUid(const std::string& serviceId) const
{
    const std::string prefix = server_appid + "_";
    // The underscore is part of the comparison: with server_appid "77", "77_5" becomes "5", while
    // "770_5" does not match and is returned whole.
    if (serviceId.size() >= prefix.size() && serviceId.compare(0, prefix.size(), prefix) == 0)
        return serviceId.substr(prefix.size());
    return serviceId;
}

void TextChatManager::OnTextMessage(const std::string& senderId, const RtmTextMessage& message)
{
    std::string error;
    std::optional<TextChatMsg> msg = TextChatMsg::FromJson(message.text, &error);
    if (!msg)
    {
        Engine::Log::Warning("TextChatManager: a received chat message is dropped: " + error);
        return;
    }
    // The service's time replaces the one in the sender's JSON. 1700000000123 becomes 1700000000;
    // the quotient has to fit 32 bits.
    msg->sentTime = static_cast<int32_t>(message.serverReceivedTs / 1000);
    msg->from = SenderUid(senderId);
    if (mMXMsgCallback)
        mMXMsgCallback->OnReceiveMessage(msg->channel, GenMessage(*msg));
}

// Absent texts and bytes become empty ones, so the listener cannot tell null from empty. The body
// is a TextBody whatever bodyType says.
QuilloMessage TextChatManager::GenMessage(const TextChatMsg& message)
{
    QuilloMessage out;
    out.from = message.from.value_or("");
    out.to = message.to.value_or("");
    out.msgId = message.msgId;
    out.bodyType = message.bodyType;
    out.sentTime = message.sentTime;
    auto body = std::make_shared<TextBody>();
    body->setText(message.text.value_or(""));
    body->setContent(message.content.value_or(std::vector<uint8_t>{}));
    out.body = std::move(body);
    return out;
}

bool TextChatManager::JoinChannel(const std::string& channelName)
{
    const std::string channelId = server_appid + "_" + channelName;
    std::shared_ptr<IRtmChannel> channel;
    {
        std::lock_guard guard(_lock);
        // The test and the insert happen under one lock, so a login event and a main-thread call
        // cannot both create the same channel.
        if (channelDict.count(channelId) != 0)
        {
            Engine::Log::Error("TextChatManager: channel " + channelId + " is joined already");
            return false;
        }
        if (!rtmClient)
            return false;
        channel = rtmClient->CreateChannel(channelId, channelEventHandler);
        // Nothing has been stored yet, so a later call for this channel can try again.
        if (!channel)
            return false;
        channelDict.emplace(channelId, channel);
    }
    // Called without the lock: _lock is not recursive, and an event raised during Join that came
    // back to the channel table on this thread would block.
    channel->Join();
    return true;
}

void TextChatManager::LeaveChannel(const std::string& channelName)
{
    const std::string channelId = server_appid + "_" + channelName;
    std::shared_ptr<IRtmChannel> channel;
    {
        std::lock_guard guard(_lock);
        const auto it = channelDict.find(channelId);
        if (it == channelDict.end())
            return;
        // The copy keeps the channel alive for Leave once its table entry is erased.
        channel = it->second;
        channelDict.erase(it);
    }
    channel->Leave();
}

bool TextChatManager::HasChannel(const std::string& channelId) const
{
    std::lock_guard guard(_lock);
    return channelDict.count(channelId) != 0;
}

std::string TextChatManager::ImageMediaId() const
{
    std::lock_guard guard(_lock);
    return _imageMediaId;
}

void TextChatManager::SendMessageToChannel(const std::string& channelName, const TextChatMsg& message)
{
    std::shared_ptr<IRtmChannel> channel;
    {
        std::lock_guard guard(_lock);
        const auto it = channelDict.find(server_appid + "_" + channelName);
        // For a channel that is not joined the message is neither sent nor echoed.
        if (it == channelDict.end())
            return;
        channel = it->second;
    }
    // The echo does not wait for the outcome of the send, and it carries the message's own from
    // and sentTime as the caller set them.
    if (mMXMsgCallback)
        mMXMsgCallback->OnReceiveMessage(message.channel, GenMessage(message));
    channel->SendMessage(message.ToJson(), _MessageOptions);
}

void TextChatManager::SendPeerMessage(const std::string& peerUid, const TextChatMsg& message)
{
    // Echoed even when there is no client; only the send below depends on one.
    if (mMXMsgCallback)
        mMXMsgCallback->OnReceiveMessage(message.channel, GenMessage(message));
    if (rtmClient)
        rtmClient->SendMessageToPeer(server_appid + "_" + peerUid, message.ToJson(), _MessageOptions);
}

void TextChatManager::QueryPeersOnlineStatus()
{
    if (rtmClient)
        rtmClient->QueryPeersOnlineStatus({}, PeersStatusRequestId);
}

void TextChatManager::Logout()
{
    // Leaving comes before the logout, while the session still exists. If the world channel was
    // not joined, LeaveChannel simply returns.
    LeaveChannel(WorldChannel);
    if (rtmClient)
        rtmClient->Logout();
}

void TextChatManager::Destroy()
{
    Logout();
    std::map<std::string, std::shared_ptr<IRtmChannel>> channels;
    {
        std::lock_guard guard(_lock);
        channels.swap(channelDict); // a later Init starts with an empty table
    }
    // The channels go before the client that created them. They are disposed of from the local
    // map, outside the lock.
    for (auto& [id, channel] : channels)
        channel->Dispose();
    if (rtmClient)
    {
        rtmClient->Dispose();
        rtmClient.reset();
    }
    callManager.reset();
}

} // namespace QuilloMsgSDK
