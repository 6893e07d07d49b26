#pragma once
// The chat history over the chat service's REST interface: a query POST answered with the location
// of the result, then a GET of the result. Both go through the backend links' HTTP transport and
// answer on the main thread; failures log and call nothing. The REST host is a deployment setting
// (SetRestHost, or CORVID_CHAT_REST_HOST at first use; https only).
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace QuilloMsgSDK
{

struct QuilloMessage;

struct HistoryChatRoute
{
    std::string result;
    int32_t offset = 0;
    int32_t limit = 0;
    std::string order;
    std::string location;
    std::string request_id;
};

struct ChatMessage
{
    std::string src;
    std::string dst;
    std::string message_type;
    std::string payload; // TextChatMsg JSON
    int64_t ms = 0;
};

struct HistoryChatResult
{
    std::string result;
    std::string code;
    std::vector<ChatMessage> messages;
    std::string request_id;
};

class HistoryChat
{
public:
    static constexpr int32_t WindowDays = 7;
    static constexpr double TimeoutSeconds = 10.0;

    struct Identity
    {
        std::string uid;   // the plain user id
        std::string token; // the chat service token
        std::string voiceAppId;
        std::string serverAppid; // the prefix the service's sender ids carry
    };

    static void SetRestHost(std::string host);
    static const std::string& RestHost();
    // The clock of the query window; none: the system's.
    static void SetClock(std::function<std::time_t()> clock);

    static std::string FormatTime(std::time_t utc);
    static std::string QueryPath(const std::string& voiceAppId);
    static std::string QueryBody(const std::string& senderId, const std::string& revicerId, int32_t offset,
                                 int32_t limit, std::time_t now);
    // The query URL followed by the last segment of `location` (from its last "/" on); none without one.
    static std::optional<std::string> ResultUrl(const std::string& queryUrl, const std::string& location);

    static std::optional<HistoryChatRoute> ReadRoute(const std::string& text, std::string* error);
    static std::optional<HistoryChatResult> ReadResult(const std::string& text, std::string* error);

    static void Query(const Identity& identity, const std::string& senderId, const std::string& revicerId,
                      int32_t offset, int32_t limit, std::function<void(const std::string& url)> action);
    static void Fetch(const Identity& identity, const std::string& msgUrl,
                      std::function<void(const QuilloMessage& message)> action);
};

} // namespace QuilloMsgSDK
