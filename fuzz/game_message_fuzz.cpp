// The battle-message relay's reader over arbitrary text: never throws, and what it accepts writes back
// to a text that reads as the same message.
#include "match/common/GameMessageJson.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<Wobbly::GameMessageStruct> message = Wobbly::GameMessageJson::Read(text);
    if (!message)
        return 0;
    const std::string again = Wobbly::GameMessageJson::Write(*message);
    const std::optional<Wobbly::GameMessageStruct> back = Wobbly::GameMessageJson::Read(again);
    if (!back)
        std::abort();
    // Names with invalid UTF-8 cannot arrive (the reader refuses them), so the round trip is exact.
    if (!(*back == *message))
        std::abort();
    return 0;
}
