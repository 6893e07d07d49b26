// Backend replies the battle server reads: arbitrary bytes into a battle-init reply, a user-join
// reply, a level-init reply or a user record, and the account envelopes and the result push that
// the phone's front end reads (the first byte picks which). Decoding fails cleanly or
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    switch (data[0] % 7)
    {
    case 0:
        RoundTrip<Halberd::Battle::BattleInitRsp>(bytes);
        break;
    case 1:
        RoundTrip<Halberd::Battle::L2GUserJoinGameResp>(bytes);
        break;
    case 2:
        RoundTrip<Halberd::Battle::BattleLevelInitRsp>(bytes);
        break;
    case 3:
        RoundTrip<Halberd::User::UserInfo>(bytes);
        break;
    case 4:
        RoundTrip<Halberd::Account::UpstreamPacket>(bytes);
        break;
    case 5:
        RoundTrip<Halberd::Account::DownstreamPacket>(bytes);
        break;
    default:
        RoundTrip<Halberd::Battle::PushBattleFinishReq>(bytes);
        break;
    }
    return 0;
}
