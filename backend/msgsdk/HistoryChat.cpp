#include "backend/msgsdk/HistoryChat.h"

#include "backend/http/HttpTransport.h"
#include "backend/msgsdk/QuilloMessage.h"
#include "backend/msgsdk/TextChatManager.h"
#include "backend/msgsdk/TextChatMsg.h"
#include "engine/services/Log.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace QuilloMsgSDK
{
namespace
{
using FrameworkHotfix::HttpRequest;
using FrameworkHotfix::HttpResponse;
using FrameworkHotfix::HttpTransport;

struct Settings
{
    std::string host;
    bool hostRead = false;
    std::function<std::time_t()> clock;
};

Settings& S()
{
    static Settings settings;
    return settings;
}

std::vector<std::pair<std::string, std::string>> Headers(const HistoryChat::Identity& identity)
{
    return {{"x-voice-uid", identity.uid},
            {"x-voice-token", identity.token},
            {"Content-Type", "application/json"}};
}

std::string FailureText(const HttpResponse& response)
{
    switch (response.state)
    {
    case HttpResponse::State::Finished:
        return "status " + std::to_string(response.status);
    case HttpResponse::State::Error:
        return "the request failed";
    case HttpResponse::State::Aborted:
        return "the request was aborted";
    case HttpResponse::State::ConnectionTimedOut:
        return "the connection timed out";
    case HttpResponse::State::ProcessingTimedOut:
        return "the reply timed out";
    case HttpResponse::State::TooLarge:
        return "the reply is too large";
    }
    return "the request failed";
}

template <class T> bool Member(const nlohmann::json& json, const char* key, T& out)
{
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return true;
    try
    {
        out = it->get<T>();
        return true;
    }
    catch (const nlohmann::json::exception&)
    {
        return false;
    }
}
} // namespace

void HistoryChat::SetRestHost(std::string host)
{
    S().host = std::move(host);
    S().hostRead = true;
}

const std::string& HistoryChat::RestHost()
{
    Settings& s = S();
    if (!s.hostRead)
    {
        s.hostRead = true;
        const char* env = std::getenv("CORVID_CHAT_REST_HOST");
        s.host = env != nullptr && *env != '\0' ? env : "https://chat.backend.invalid";
    }
    return s.host;
}

void HistoryChat::SetClock(std::function<std::time_t()> clock)
{
    S().clock = std::move(clock);
}

std::string HistoryChat::FormatTime(std::time_t utc)
{
    std::tm parts{};
    gmtime_r(&utc, &parts);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

std::string HistoryChat::QueryPath(const std::string& voiceAppId)
{
    return "/v2/project/" + voiceAppId + "/chat/message/history/query";
}

std::string HistoryChat::QueryBody(const std::string& senderId, const std::string& revicerId, int32_t offset,
                                   int32_t limit, std::time_t now)
{
    nlohmann::ordered_json filter = nlohmann::ordered_json::object();
    filter["source"] = senderId;
    filter["destination"] = revicerId;
    filter["start_time"] = FormatTime(now - static_cast<std::time_t>(WindowDays) * 24 * 3600);
    filter["end_time"] = FormatTime(now);
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["filter"] = std::move(filter);
    body["offset"] = offset;
    body["limit"] = limit;
    body["order"] = "asc";
    return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<std::string> HistoryChat::ResultUrl(const std::string& queryUrl, const std::string& location)
{
    const size_t slash = location.rfind('/');
    if (slash == std::string::npos)
        return std::nullopt;
    return queryUrl + location.substr(slash);
}

std::optional<HistoryChatRoute> HistoryChat::ReadRoute(const std::string& text, std::string* error)
{
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    HistoryChatRoute route;
    if (json.is_discarded() || !json.is_object() || !Member(json, "result", route.result) ||
        !Member(json, "offset", route.offset) || !Member(json, "limit", route.limit) ||
        !Member(json, "order", route.order) || !Member(json, "location", route.location) ||
        !Member(json, "request_id", route.request_id))
    {
        if (error)
            *error = "the query reply does not read as a route";
        return std::nullopt;
    }
    return route;
}

std::optional<HistoryChatResult> HistoryChat::ReadResult(const std::string& text, std::string* error)
{
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    HistoryChatResult result;
    const auto fail = [error]
    {
        if (error)
            *error = "the fetch reply does not read as a result";
        return std::nullopt;
    };
    if (json.is_discarded() || !json.is_object() || !Member(json, "result", result.result) ||
        !Member(json, "code", result.code) || !Member(json, "request_id", result.request_id))
        return fail();
    const auto messages = json.find("messages");
    if (messages != json.end() && !messages->is_null())
    {
        if (!messages->is_array())
            return fail();
        for (const nlohmann::json& entry : *messages)
        {
            ChatMessage message;
            if (!entry.is_object() || !Member(entry, "src", message.src) ||
                !Member(entry, "dst", message.dst) || !Member(entry, "message_type", message.message_type) ||
                !Member(entry, "payload", message.payload) || !Member(entry, "ms", message.ms))
                return fail();
            result.messages.push_back(std::move(message));
        }
    }
    return result;
}

void HistoryChat::Query(const Identity& identity, const std::string& senderId, const std::string& revicerId,
                        int32_t offset, int32_t limit, std::function<void(const std::string& url)> action)
{
    const std::time_t now =
        S().clock ? S().clock() : std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    HttpRequest request;
    request.method = "POST";
    request.url = RestHost() + QueryPath(identity.voiceAppId);
    request.headers = Headers(identity);
    request.body = QueryBody(senderId, revicerId, offset, limit, now);
    request.timeoutSeconds = TimeoutSeconds;
    const std::string queryUrl = request.url;
    HttpTransport::Instance().Start(std::move(request),
                                    [queryUrl, action = std::move(action)](HttpResponse response)
                                    {
                                        if (!response.Is2xx())
                                        {
                                            Engine::Log::Error("HistoryChatInfo: " + FailureText(response));
                                            return;
                                        }
                                        std::string error;
                                        const auto route = ReadRoute(response.body, &error);
                                        if (!route)
                                        {
                                            Engine::Log::Error("HistoryChatInfo: " + error);
                                            return;
                                        }
                                        if (route->result != "success")
                                            return;
                                        const auto url = ResultUrl(queryUrl, route->location);
                                        if (!url)
                                        {
                                            Engine::Log::Error("HistoryChatInfo: the location has no \"/\"");
                                            return;
                                        }
                                        if (action)
                                            action(*url);
                                    });
}

void HistoryChat::Fetch(const Identity& identity, const std::string& msgUrl,
                        std::function<void(const QuilloMessage& message)> action)
{
    HttpRequest request;
    request.method = "GET";
    request.url = msgUrl;
    request.headers = Headers(identity);
    request.timeoutSeconds = TimeoutSeconds;
    const std::string prefix = identity.serverAppid + "_";
    HttpTransport::Instance().Start(
        std::move(request),
        [prefix, action = std::move(action)](HttpResponse response)
        {
            if (!response.Is2xx())
            {
                Engine::Log::Error("HistoryChatMessage: " + FailureText(response));
                return;
            }
            std::string error;
            const auto result = ReadResult(response.body, &error);
            if (!result)
            {
                Engine::Log::Error("HistoryChatMessage: " + error);
                return;
            }
            if (result->result != "success")
                return;
            for (const ChatMessage& stored : result->messages)
            {
                std::optional<TextChatMsg> msg = TextChatMsg::FromJson(stored.payload, &error);
                if (!msg)
                {
                    Engine::Log::Warning("HistoryChatMessage: a stored message is dropped: " + error);
                    continue;
                }
                msg->sentTime = static_cast<int32_t>(stored.ms / 1000);
                if (!stored.src.empty())
                    msg->from = stored.src.compare(0, prefix.size(), prefix) == 0
                                    ? stored.src.substr(prefix.size())
                                    : stored.src;
                if (action)
                    action(TextChatManager::GenMessage(*msg));
            }
        });
}

} // namespace QuilloMsgSDK
