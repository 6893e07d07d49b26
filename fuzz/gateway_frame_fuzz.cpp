// Frames the phone's gateway client receives: arbitrary bytes through the frame decoder (flag byte,
// XOR, gzip with its 1 MiB cap) and into the envelope and the re-login reply; and arbitrary text as a
// gate address. Decoding never throws, never returns more than the cap and either fails cleanly or
// gives an envelope that encodes to its computed size; an accepted address has a host, a port and a
// target.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "backend/gateway/ChannelEntity.h"
#include "backend/gateway/GateAddress.h"
#include "backend/gateway/Utils.h"
#include "fuzz/FuzzInput.h"
#include "protocol/MsgHelper.h"
#include "protocol/proto/packet.msg.h"

using FrameworkHotfix::MsgHelper;
using HalberdTransport::ChannelEntity;
using Quillo::Google::Protobuf::ParseError;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool keyed = ChannelEntity::SetEncrptKey("fUzz3r!");
    FUZZ_CHECK(keyed);

    std::vector<uint8_t> frame(data, data + size);
    std::vector<uint8_t> inflated;
    std::span<const uint8_t> body;
    const ChannelEntity::DecodeResult result = ChannelEntity::DecryptDeCompress(frame, inflated, body);
    FUZZ_CHECK(inflated.size() <= HalberdTransport::Utils::MaxInflatedBytes);
    if (result == ChannelEntity::DecodeResult::Ok)
    {
        auto envelope = MsgHelper::Acquire<Halberd::Packet::LGCMessage>();
        if (envelope->MergeFrom(body) == ParseError::None)
        {
            const std::vector<uint8_t> encoded = envelope->ToByteArray();
            FUZZ_CHECK(static_cast<int32_t>(encoded.size()) == envelope->CalculateSize());
            const std::string& payload = envelope->Payload();
            auto reply = MsgHelper::Acquire<Halberd::Packet::G2CReloginResp>();
            (void)reply->MergeFrom(
                std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(payload.data()), payload.size()));
            (void)reply->ToString();
            MsgHelper::Release(std::move(reply));
        }
        (void)envelope->ToString();
        MsgHelper::Release(std::move(envelope));
    }

    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto address = HalberdTransport::GateAddress::Parse(text))
    {
        FUZZ_CHECK(address->port != 0);
        FUZZ_CHECK(!address->host.empty());
        FUZZ_CHECK(!address->target.empty() && address->target[0] == '/');
    }
    return 0;
}
