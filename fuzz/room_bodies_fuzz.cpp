// Room protocol bodies: every body of the catalogue decoded from the same untrusted bytes. Decoders
// must fail cleanly, never crash, never allocate from an unchecked length. The room client reads
// remote calls into one kept body: that body, warm from earlier inputs, must read like a fresh one.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "net/room/protocol/NetworkRpcEvent.h"
#include "net/room/protocol/RoomBodyCatalogue.h"
#include "net/room/wire/CustomTypesVectors.h"
#include "net/room/wire/MessageWriter.h"

using namespace Corvid::Network;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CustomTypesVectors::Register();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> body(data, size);
    for (const auto& info : RoomBodyCatalogue::All())
    {
        RoomBodyCatalogue::TryDecode(info.kind, body);
    }

    static NetworkRpcEvent kept;
    NetworkRpcEvent fresh;
    MessageReader freshReader(body);
    MessageReader keptReader(body);
    const bool freshRead = fresh.Read(freshReader);
    const bool keptRead = kept.Read(keptReader);
    if (freshRead != keptRead)
    {
        std::abort();
    }
    if (freshRead)
    {
        // Compared by their encodings: a NaN argument is not equal to itself.
        MessageWriter freshBytes;
        MessageWriter keptBytes;
        const bool freshWritten = fresh.Write(freshBytes);
        const bool keptWritten = kept.Write(keptBytes);
        if (freshWritten != keptWritten || !std::ranges::equal(freshBytes.Bytes(), keptBytes.Bytes()))
        {
            std::abort();
        }
    }
    return 0;
}
