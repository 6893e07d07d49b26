/*
 * Converts a chat message to and from one flat JSON object. ToJson writes every key, with null for
 * an absent optional. FromJson is lenient about missing keys, which leave the field's default, but
 * refuses the whole message at the first value of a wrong type or range. Its Read helpers return
 * false only for such a value and set the reason, so they can be chained.
 */
#include "backend/msgsdk/TextChatMsg.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace QuilloMsgSDK
{
namespace
{
using Json = nlohmann::ordered_json;

Json Text(const std::optional<std::string>& text)
{
    return text ? Json(*text) : Json(nullptr);
}

template <class I> bool ReadInt(const Json& object, const char* key, I& out, std::string& error)
{
    const auto it = object.find(key);
    if (it == object.end())
        return true;
    // A fraction such as 5.0, a text or a null is refused here; only a missing key counts as
    // absent.
    if (!it->is_number_integer())
    {
        error = std::string(key) + " is not an integer";
        return false;
    }
    // The parser stores non-negative integers as unsigned. They are compared as such, because
    // 18446744073709551615 read as int64_t would turn into -1 and pass the range check. For
    // int32_t, 2147483647 is kept and 2147483648 refused.
    if (it->is_number_unsigned())
    {
        const uint64_t value = it->get<uint64_t>();
        if (value > static_cast<uint64_t>(std::numeric_limits<I>::max()))
        {
            error = std::string(key) + " is out of range";
            return false;
        }
        out = static_cast<I>(value);
        return true;
    }
    const int64_t value = it->get<int64_t>();
    if (value < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
        value > static_cast<int64_t>(std::numeric_limits<I>::max()))
    {
        error = std::string(key) + " is out of range";
        return false;
    }
    out = static_cast<I>(value);
    return true;
}

bool ReadText(const Json& object, const char* key, std::optional<std::string>& out, std::string& error)
{
    const auto it = object.find(key);
    // Null counts as missing, so an absent text written by ToJson comes back absent.
    if (it == object.end() || it->is_null())
        return true;
    if (!it->is_string())
    {
        error = std::string(key) + " is not a string";
        return false;
    }
    out = it->get<std::string>();
    return true;
}
} // namespace

std::string TextChatMsg::ToJson() const
{
    Json json = Json::object();
    json["msgId"] = msgId;
    json["msgSeq"] = msgSeq;
    json["sentTime"] = sentTime;
    json["from"] = Text(from);
    json["to"] = Text(to);
    json["text"] = Text(text);
    if (content)
    {
        Json bytes = Json::array();
        for (uint8_t b : *content)
            bytes.push_back(static_cast<int>(b));
        json["content"] = std::move(bytes);
    }
    else
        json["content"] = nullptr;
    json["bodyType"] = bodyType;
    json["channel"] = channel;
    // Invalid UTF-8 in a text is replaced; with the default handler dump would throw.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<TextChatMsg> TextChatMsg::FromJson(const std::string& text, std::string* error)
{
    std::string reason;
    // The last argument turns exceptions off; malformed text yields a discarded value, tested
    // below.
    const Json json = Json::parse(text, nullptr, false);
    TextChatMsg msg;
    bool ok = true;
    if (json.is_discarded() || !json.is_object())
    {
        reason = "not a JSON object";
        ok = false;
    }
    // The chain stops at the first failure, so reason names that field, and no key is looked up
    // when json is not an object.
    ok = ok && ReadInt(json, "msgId", msg.msgId, reason) && ReadInt(json, "msgSeq", msg.msgSeq, reason) &&
         ReadInt(json, "sentTime", msg.sentTime, reason) && ReadText(json, "from", msg.from, reason) &&
         ReadText(json, "to", msg.to, reason) && ReadText(json, "text", msg.text, reason) &&
         ReadInt(json, "bodyType", msg.bodyType, reason) && ReadInt(json, "channel", msg.channel, reason);
    if (ok)
    {
        const auto it = json.find("content");
        if (it != json.end() && !it->is_null())
        {
            if (!it->is_array())
            {
                reason = "content is not an array";
                ok = false;
            }
            else
            {
                std::vector<uint8_t> bytes;
                bytes.reserve(it->size());
                for (const Json& b : *it)
                {
                    // 255 is kept, 256 and -1 are refused. An unsigned value too big for int64_t
                    // converts to a negative one and is refused too.
                    if (!b.is_number_integer() || b.get<int64_t>() < 0 || b.get<int64_t>() > 255)
                    {
                        reason = "content holds a value that is not a byte";
                        ok = false;
                        break;
                    }
                    bytes.push_back(static_cast<uint8_t>(b.get<int64_t>()));
                }
                // Stored only once every element has passed. An empty array gives a present but
                // empty content, unlike null.
                if (ok)
                    msg.content = std::move(bytes);
            }
        }
    }
    if (!ok)
    {
        if (error)
            *error = reason;
        return std::nullopt;
    }
    return msg;
}

} // namespace QuilloMsgSDK
