#pragma once
// The outside text-chat service as its client SDK offers it. Its events come on the service's own
// threads through the handler sets given at creation. The service cannot be reached from this build:
// the one in use is "unavailable" (logs once, makes no client) until a platform binding or a test
// sets another.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QuilloMsgSDK
{

struct SendMessageOptions
{
    bool enableOfflineMessaging = false;
    bool enableHistoricalMessaging = false;
};

// A text message of the service: its text, the service's receive time and whether the service kept
// it while the user was away.
struct RtmTextMessage
{
    std::string text;
    int64_t serverReceivedTs = 0; // milliseconds
    bool isOfflineMessage = false;
};

struct RtmImageMessage
{
    std::string mediaId;
    std::string fileName;
};

// The events that the chat manager acts on; the service's other events have no handler here.
struct RtmClientEventHandler
{
    std::function<void()> OnLoginSuccess;
    std::function<void(const std::string& peerId, const RtmTextMessage& message)> OnMessageReceivedFromPeer;
    std::function<void(int64_t requestId, const RtmImageMessage& image, int32_t code)>
        OnImageMediaUploadResult;
    std::function<void(const std::string& peerId, const RtmImageMessage& image)>
        OnImageMessageReceivedFromPeer;
};

struct RtmChannelEventHandler
{
    std::function<void(const std::string& memberId, const RtmTextMessage& message)> OnMessageReceived;
};

// Invitations; the chat manager handles none of them.
struct RtmCallEventHandler
{
};

class IRtmChannel
{
public:
    virtual ~IRtmChannel() = default;
    virtual void Join() = 0;
    virtual void Leave() = 0;
    virtual void SendMessage(const std::string& text, const SendMessageOptions& options) = 0;
    virtual void Dispose() = 0;
};

class IRtmCallManager
{
public:
    virtual ~IRtmCallManager() = default;
};

class IRtmClient
{
public:
    virtual ~IRtmClient() = default;
    virtual void Login(const std::string& token, const std::string& userId) = 0;
    virtual void Logout() = 0;
    virtual std::shared_ptr<IRtmChannel> CreateChannel(const std::string& channelId,
                                                       std::shared_ptr<RtmChannelEventHandler> handler) = 0;
    virtual void SendMessageToPeer(const std::string& peerId, const std::string& text,
                                   const SendMessageOptions& options) = 0;
    virtual void QueryPeersOnlineStatus(const std::vector<std::string>& peerIds, int64_t requestId) = 0;
    virtual std::shared_ptr<IRtmCallManager>
    GetRtmCallManager(std::shared_ptr<RtmCallEventHandler> handler) = 0;
    // No events are raised after it returns.
    virtual void Dispose() = 0;
};

class ITextChatService
{
public:
    virtual ~ITextChatService() = default;
    // Null when no client can be made.
    virtual std::shared_ptr<IRtmClient> CreateClient(const std::string& appId,
                                                     std::shared_ptr<RtmClientEventHandler> handler) = 0;

    // The service in use (the unavailable one unless set); null goes back to the unavailable one.
    static ITextChatService& Get();
    static void Set(ITextChatService* service);
};

} // namespace QuilloMsgSDK
