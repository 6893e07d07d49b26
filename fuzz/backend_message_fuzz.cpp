// Backend messages: arbitrary bytes into one generated message class, the first byte picks which. The
// first seven are the replies the battle server reads (battle-init, user-join, level-init, user record)
// and the account envelopes and result push the phone's front end reads; after them comes every message
// class of every schema file. Decoding fails cleanly or
// gives a message that encodes to bytes of exactly its computed size, which decode to a message that
// encodes to the same bytes; decoding into a used instance gives what a fresh one gives; a failed
// decode leaves a message that still prints, encodes and goes back to its pool.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "protocol/MsgHelper.h"
#include "protocol/proto/account.msg.h"
#include "protocol/proto/battle.msg.h"
#include "protocol/proto/user.msg.h"

#define FUZZ_MESSAGE(type)
#include "AllMessages.inc"
#undef FUZZ_MESSAGE

using FrameworkHotfix::MsgHelper;
using Quillo::Google::Protobuf::ParseError;

namespace
{

template <typename T> void RoundTrip(std::span<const uint8_t> bytes)
{
    // A pooled instance that earlier inputs filled: decoding resets it first.
    auto result = T::Parser.ParseFrom(bytes);
    FUZZ_CHECK(result.message != nullptr);
    const std::string text = result.message->ToString();
    const std::vector<uint8_t> encoded = result.message->ToByteArray();
    FUZZ_CHECK(static_cast<int32_t>(encoded.size()) == result.message->CalculateSize());
    if (result.Ok())
    {
        T fresh;
        FUZZ_CHECK(fresh.MergeFrom(bytes) == ParseError::None);
        FUZZ_CHECK(fresh.ToString() == text);

        auto again = T::Parser.ParseFrom(encoded);
        FUZZ_CHECK(again.Ok());
        FUZZ_CHECK(again.message->ToByteArray() == encoded);
        FUZZ_CHECK(again.message->ToString() == text);
        FUZZ_CHECK(MsgHelper::Serialize(*again.message) == encoded);
        MsgHelper::Release(std::move(again.message));
    }
    MsgHelper::Release(std::move(result.message));
}

using RoundTripFn = void (*)(std::span<const uint8_t>);

constexpr size_t kGenerated = 0
#define FUZZ_MESSAGE(type) +1
#include "AllMessages.inc"
#undef FUZZ_MESSAGE
    ;

const std::vector<RoundTripFn>& Readers()
{
    static const std::vector<RoundTripFn> readers = []
    {
        std::vector<RoundTripFn> all{
            &RoundTrip<Halberd::Battle::BattleInitRsp>,      &RoundTrip<Halberd::Battle::L2GUserJoinGameResp>,
            &RoundTrip<Halberd::Battle::BattleLevelInitRsp>, &RoundTrip<Halberd::User::UserInfo>,
            &RoundTrip<Halberd::Account::UpstreamPacket>,    &RoundTrip<Halberd::Account::DownstreamPacket>,
            &RoundTrip<Halberd::Battle::PushBattleFinishReq>};
#define FUZZ_MESSAGE(type) all.push_back(&RoundTrip<type>);
#include "AllMessages.inc"
#undef FUZZ_MESSAGE
        return all;
    }();
    return readers;
}

// One seed per generated class: its selector and the bytes of an empty message of the class.
std::vector<FuzzSupport::Seed> Seeds()
{
    std::vector<FuzzSupport::Seed> seeds;
    const size_t first = Readers().size() - kGenerated;
    size_t index = first;
#define FUZZ_MESSAGE(type)                                                                                   \
    {                                                                                                        \
        std::string name = #type;                                                                            \
        name = "empty_" + name.substr(name.rfind(':') + 1);                                                  \
        std::vector<uint8_t> bytes{static_cast<uint8_t>(index++)};                                           \
        const std::vector<uint8_t> body = type().ToByteArray();                                              \
        bytes.insert(bytes.end(), body.begin(), body.end());                                                 \
        seeds.emplace_back(name, bytes);                                                                     \
    }
#include "AllMessages.inc"
#undef FUZZ_MESSAGE
    FUZZ_CHECK(index <= 256);
    return seeds;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::WriteSeedsIfAsked(Seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const auto& readers = Readers();
    readers[data[0] % readers.size()](std::span<const uint8_t>(data + 1, size - 1));
    return 0;
}
