// The authentication messages (custom types 1 and 2), the participant profile (custom type 0) and the
// device record: arbitrary bytes through the typed-value custom-type readers and the JSON parsers.
// Modes, from the low two bits of the first byte:
// - custom: the rest is the payload of a custom value of the code in the second byte. A profile
//   longer than 4096 bytes is refused before it is parsed; whatever is read writes again (a profile
//   only within the same cap) and reads back to the same record;
// - typed value: the rest is any typed value, custom values among them;
// - text: the rest is JSON text for the parser of the record the next two bits of the first byte
//   pick (profile, device, request, response);
// - fields: an object built from the input under the records' own keys, each value of any JSON
//   type, so that every field's type check is reached, for the parser picked the same way.
// Every record a parser accepts is written again, and that text parses to the same record. A text
// goes to one parser per input: parsing is most of an input's cost, and the parsers share it.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/Log.h"
#include "fuzz/FuzzInput.h"
#include "match/AuthMessages.h"
#include "net/room/wire/TypedValueProtocol.h"
#include "player/roster/PlayerBasicInfo.h"

using namespace Corvid::Network;
using namespace Wobbly;
using FuzzSupport::Input;

namespace
{

// Parse, write, parse again: the second record writes the same text as the first.
template <typename R> void CheckRecord(const R& record)
{
    const std::string text = record.ToString();
    const std::optional<R> again = R::Parse(text);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->ToString() == text);
}

template <typename R> void ParseAndCheck(std::string_view text)
{
    if (const std::optional<R> record = R::Parse(text))
        CheckRecord(*record);
}

void OneParser(uint8_t record, std::string_view text)
{
    switch (record % 4)
    {
    case 0:
        ParseAndCheck<PlayerBasicInfo>(text);
        break;
    case 1:
        ParseAndCheck<UserDeviceInfo>(text);
        break;
    case 2:
        ParseAndCheck<AuthRequestMessage>(text);
        break;
    default:
        ParseAndCheck<AuthResponseMessage>(text);
        break;
    }
}

template <typename R> const R* Held(const Value& value)
{
    const CustomObject* custom = value.Get<CustomObject>();
    return custom != nullptr ? std::any_cast<R>(&custom->object) : nullptr;
}

// A custom value read as R writes again and reads back to the same record (through the custom type
// when it fits its cap, which also parses the written text again; else as text).
template <typename R> void CheckCustom(const Value& value, size_t limit)
{
    const R* record = Held<R>(value);
    FUZZ_CHECK(record != nullptr);
    TypedValueProtocol protocol;
    std::vector<uint8_t> encoded;
    const bool written = protocol.IProtocol::Serialize(value, encoded);
    FUZZ_CHECK(written == (record->ToString().size() <= limit));
    if (!written)
    {
        CheckRecord(*record);
        return;
    }
    // Code, custom code, 16-bit length, then the text.
    FUZZ_CHECK(encoded.size() >= 4 && encoded.size() - 4 <= limit);
    Value again;
    FUZZ_CHECK(protocol.Deserialize(encoded, again));
    const R* back = Held<R>(again);
    FUZZ_CHECK(back != nullptr && back->ToString() == record->ToString());
}

void Custom(Input& in)
{
    const uint8_t code = in.Byte() % 4;
    // The length field holds at most 32767.
    const std::span<const uint8_t> payload = in.Take(std::min<size_t>(in.Remaining(), 32767));
    std::vector<uint8_t> bytes{TypedValueProtocol::GpType::Custom, code,
                               static_cast<uint8_t>(payload.size() >> 8),
                               static_cast<uint8_t>(payload.size())};
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    TypedValueProtocol protocol;
    Value value;
    const bool read = protocol.Deserialize(bytes, value);
    const std::string_view text(reinterpret_cast<const char*>(payload.data()), payload.size());
    switch (code)
    {
    // What the reader refused the record's own parser refuses too (a profile only within its cap,
    // which comes before any parsing).
    case PlayerBasicInfo::CustomTypeCode:
        if (read)
        {
            FUZZ_CHECK(payload.size() <= PlayerBasicInfo::MaxTextBytes);
            CheckCustom<PlayerBasicInfo>(value, PlayerBasicInfo::MaxTextBytes);
        }
        else
        {
            FUZZ_CHECK(payload.size() > PlayerBasicInfo::MaxTextBytes || !PlayerBasicInfo::Parse(text));
        }
        break;
    case AuthRequestMessage::CustomTypeCode:
        if (read)
            CheckCustom<AuthRequestMessage>(value, 32767);
        else
            FUZZ_CHECK(!AuthRequestMessage::Parse(text));
        break;
    case AuthResponseMessage::CustomTypeCode:
        if (read)
            CheckCustom<AuthResponseMessage>(value, 32767);
        else
            FUZZ_CHECK(!AuthResponseMessage::Parse(text));
        break;
    default:
        break;
    }
}

void AnyTypedValue(Input& in)
{
    TypedValueProtocol protocol;
    Value value;
    (void)protocol.Deserialize(in.Take(in.Remaining()), value);
}

std::string SomeText(Input& in)
{
    const std::span<const uint8_t> bytes = in.Take(in.InRange(0, 24));
    return std::string(bytes.begin(), bytes.end());
}

nlohmann::json SomeValue(Input& in, int depth)
{
    switch (in.Byte() % 12)
    {
    case 0:
        return nullptr;
    case 1:
        return in.Bool();
    case 2:
        return static_cast<int64_t>(static_cast<int32_t>(in.U32()));
    case 3:
        return (static_cast<uint64_t>(in.U32()) << 32) | in.U32();
    case 4:
        return static_cast<int64_t>((static_cast<uint64_t>(in.U32()) << 32) | in.U32());
    case 5:
        return static_cast<double>(in.AnyFloat());
    case 6:
        return in.InRange(-2, 6);
    case 7:
    {
        nlohmann::json list = nlohmann::json::array();
        for (int32_t n = in.InRange(0, 6); n > 0; --n)
            list.push_back(depth < 2 ? SomeValue(in, depth + 1) : nlohmann::json(in.InRange(-1, 6)));
        return list;
    }
    case 8:
        return nlohmann::json::object();
    default:
        return SomeText(in);
    }
}

constexpr const char* kKeys[] = {"NickName",
                                 "Gender",
                                 "IsAI",
                                 "UID",
                                 "TicketId",
                                 "EnterTime",
                                 "QuitTime",
                                 "HeadImgUrl",
                                 "HeadImgId",
                                 "Location",
                                 "RoleId",
                                 "UserLevel",
                                 "Clothes",
                                 "Behaviors",
                                 "State",
                                 "LobbyTeamId",
                                 "BattleGroupId",
                                 "BattleTeamId",
                                 "DanScore",
                                 "Rank",
                                 "OpenBigDevilEffect",
                                 "Medals",
                                 "IsTeamLeader",
                                 "InnerScore",
                                 "IsMvpOrSvp",
                                 "GameAppraise",
                                 "GameAppraises",
                                 "FinalScore",
                                 "MedalList",
                                 "GroupRank",
                                 "EnliminationLevelCount",
                                 "UdId",
                                 "ChannelId",
                                 "SubChannelId",
                                 "Platform",
                                 "OS",
                                 "Model",
                                 "Network",
                                 "Display",
                                 "authUID",
                                 "authToken",
                                 "ticketId",
                                 "fromPlayerAr",
                                 "code",
                                 "message",
                                 "toPlayerAr"};

void Fields(uint8_t record, Input& in)
{
    nlohmann::json object = nlohmann::json::object();
    for (int32_t n = 0; n < 24 && in.Remaining() > 0; ++n)
        object[kKeys[in.Byte() % std::size(kKeys)]] = SomeValue(in, 0);
    // Invalid UTF-8 in the built texts is replaced, as the records' own writer does.
    OneParser(record, object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Engine::Log::SetEchoToStderr(false);
    PlayerBasicInfo::RegisterCustomType();
    RegisterAuthMessageTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    Input in(data, size);
    const uint8_t first = in.Byte();
    const auto record = static_cast<uint8_t>(first >> 2);
    switch (first % 4)
    {
    case 0:
        Custom(in);
        break;
    case 1:
        AnyTypedValue(in);
        break;
    case 2:
    {
        const std::span<const uint8_t> text = in.Take(in.Remaining());
        OneParser(record, std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
        break;
    }
    default:
        Fields(record, in);
        break;
    }
    return 0;
}
