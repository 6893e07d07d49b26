// Punch records (player property 252) and punching events (event 216) are text other phones wrote:
// arbitrary bytes into either reader (the first byte picks which). A text is refused or gives a value
// whose own text reads back to the same value.
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzInput.h"
#include "net/room/punch/PunchManager.h"

using Corvid::Network::PunchInfo;
using Corvid::Network::PunchingEvent;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 0)
    {
        const auto info = PunchInfo::FromJson(text);
        if (info)
        {
            FUZZ_CHECK(text.size() <= PunchInfo::kMaxTextBytes);
            const auto again = PunchInfo::FromJson(info->ToJson());
            FUZZ_CHECK(again.has_value());
            FUZZ_CHECK(again->ToJson() == info->ToJson());
        }
    }
    else
    {
        const auto event = PunchingEvent::FromJson(text);
        if (event)
        {
            FUZZ_CHECK(text.size() <= PunchingEvent::kMaxTextBytes);
            const auto again = PunchingEvent::FromJson(event->ToJson());
            FUZZ_CHECK(again.has_value() && again->IsRequest == event->IsRequest &&
                       again->Secret == event->Secret);
        }
    }
    return 0;
}
