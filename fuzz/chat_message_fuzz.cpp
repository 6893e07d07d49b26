// What the chat service hands the phone: arbitrary text as a chat message between phones and as the
// two replies of the history interface (the first byte picks which). Reading fails cleanly or gives a
// record; a chat message that reads writes back to a text that reads to the same members.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "backend/msgsdk/HistoryChat.h"
#include "backend/msgsdk/TextChatMsg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3)
    {
    case 0:
        if (const auto message = QuilloMsgSDK::TextChatMsg::FromJson(text))
        {
            const auto again = QuilloMsgSDK::TextChatMsg::FromJson(message->ToJson());
            if (!again || again->msgId != message->msgId ||
                again->content.has_value() != message->content.has_value())
                std::abort();
        }
        break;
    case 1:
        (void)QuilloMsgSDK::HistoryChat::ReadRoute(text, nullptr);
        break;
    default:
        (void)QuilloMsgSDK::HistoryChat::ReadResult(text, nullptr);
        break;
    }
    return 0;
}
