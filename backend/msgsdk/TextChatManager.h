#pragma once
// Text chat over the outside chat service: logs the user in under the backend application id's prefix,
// joins the world channel "1002" after every successful login, keeps the joined channels, sends to
// channels and peers, and hands every sent (echoed first) and received message to its listener as a
// QuilloMessage. Every id given to the service is server_appid + "_" + the uid, channel or peer.
//
// Used from the main thread; the service's events come on its own threads. The channel table is
// locked because a login success on the service's thread joins the world channel. A received message
// carries the sender id that the service reports (the prefix stripped), never the sender's own `from`;
// a text that is not TextChatMsg JSON is dropped with a log line.
#include "backend/msgsdk/IMXMsgCallback.h"
#include "backend/msgsdk/ITextChatService.h"
#include "backend/msgsdk/SingleInstance.h"
#include "backend/msgsdk/TextChatMsg.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace QuilloMsgSDK
{

class TextChatManager : public SingleInstance<TextChatManager>
{
public:
    static constexpr const char* WorldChannel = "1002";
    static constexpr int64_t PeersStatusRequestId = 222222;

    TextChatManager();
    ~TextChatManager();
    TextChatManager(const TextChatManager&) = delete;
    TextChatManager& operator=(const TextChatManager&) = delete;

    void Init(const std::string& uid, const std::string& serverAppid, const std::string& voiceAppid,
              const std::string& voiceToken, IMXMsgCallback* msglistener);
    void Destroy();
    // Refused (false, logged) for a channel already joined.
    bool JoinChannel(const std::string& channelName);
    void LeaveChannel(const std::string& channelName);
    void SendMessageToChannel(const std::string& channelName, const TextChatMsg& message);
    void SendPeerMessage(const std::string& peerUid, const TextChatMsg& message);
    void QueryPeersOnlineStatus();
    static QuilloMessage GenMessage(const TextChatMsg& message);

    const std::string& UserChatId() const { return mUid; }
    bool HasClient() const { return rtmClient != nullptr; }
    bool HasChannel(const std::string& channelId) const;
    std::string ImageMediaId() const;

    // The sender's uid from the id the service reports: the application prefix stripped.
    std::string SenderUid(const std::string& serviceId) const;

private:
    void Subscribe();
    void Login();
    void Logout();
    void OnTextMessage(const std::string& senderId, const RtmTextMessage& message);

    std::string appId;
    std::string token;
    std::string mUid;
    std::string server_appid;
    std::shared_ptr<IRtmClient> rtmClient;
    std::map<std::string, std::shared_ptr<IRtmChannel>> channelDict;
    std::shared_ptr<IRtmCallManager> callManager;
    std::shared_ptr<RtmClientEventHandler> clientEventHandler;
    std::shared_ptr<RtmChannelEventHandler> channelEventHandler;
    std::shared_ptr<RtmCallEventHandler> callEventHandler;
    SendMessageOptions _MessageOptions;
    IMXMsgCallback* mMXMsgCallback = nullptr;
    std::string _imageMediaId;
    std::shared_ptr<RtmImageMessage> RcvImageMessage;
    mutable std::mutex _lock; // the channel table and the image fields
};

} // namespace QuilloMsgSDK
