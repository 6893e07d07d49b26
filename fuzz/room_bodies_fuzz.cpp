// Room protocol bodies: every body of the catalogue decoded from the same untrusted bytes. Decoders
// must fail cleanly, never crash, never allocate from an unchecked length.
#include <cstdint>
#include <span>

#include "net/room/protocol/RoomBodyCatalogue.h"
#include "net/room/wire/CustomTypesVectors.h"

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
    return 0;
}
