// Master-server answers: the dispatcher takes any packet without crashing, and whatever record
// decodes writes a text that decodes to the same text again.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "fuzz/FuzzInput.h"
#include "net/room/master/MasterServerClient.h"

using namespace Corvid::Network;

namespace
{

template <class R> void RoundTrip(std::string_view text)
{
    R record;
    std::string error;
    if (!Models::Deserialize(text, record, error))
    {
        return;
    }
    const std::string written = Models::Serialize(record);
    R again;
    FUZZ_CHECK(Models::Deserialize(written, again, error));
    FUZZ_CHECK(Models::Serialize(again) == written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static MasterServerClient* client = new MasterServerClient();
    client->Dispatch(std::span<const std::uint8_t>(data, size));
    if (size < 1)
    {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 8)
    {
    case 0:
        RoundTrip<Models::RoomAllocationExtended>(text);
        break;
    case 1:
        RoundTrip<Models::Ticket>(text);
        break;
    case 2:
        RoundTrip<Models::TokenUserInfo>(text);
        break;
    case 3:
        RoundTrip<Models::RoomInfoListResponse>(text);
        break;
    case 4:
        RoundTrip<Models::StopMatchMakingResponse>(text);
        break;
    case 5:
        RoundTrip<Models::EstablishEncryptionRequest>(text);
        break;
    case 6:
        RoundTrip<Models::CreateTicketRequest>(text);
        break;
    default:
        RoundTrip<Models::AssignmentResult>(text);
        break;
    }
    return 0;
}
