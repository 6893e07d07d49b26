#pragma once
// The chat message as phones write it to the chat service and read it back: a JSON object with the
// members in the order below; a null text stays null and bytes are an array of numbers 0 to 255.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace QuilloMsgSDK
{

struct TextChatMsg
{
    int32_t msgId = 0;
    int64_t msgSeq = 0;
    int32_t sentTime = 0; // Unix seconds
    std::optional<std::string> from;
    std::optional<std::string> to;
    std::optional<std::string> text;
    std::optional<std::vector<uint8_t>> content;
    int32_t bodyType = 0;
    int32_t channel = 0;

    std::string ToJson() const;
    // None, with the reason, for a text that is not such an object; absent members keep their
    // defaults and unknown ones are ignored.
    static std::optional<TextChatMsg> FromJson(const std::string& text, std::string* error = nullptr);
};

} // namespace QuilloMsgSDK
