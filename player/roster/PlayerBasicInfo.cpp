/*
 * Turns a participant's profile and a device record into JSON text and back, and hooks the profile
 * into the typed values of the network protocol. Writing goes from ToJson through JsonText; the
 * length of that text decides whether a profile may be sent. Reading goes from Parse to FromJson,
 * which fills a new record and, for the profile, then refuses states and grades outside their
 * enums. ToJson and Fields hold the key names separately, so a key that is to survive a round trip
 * has to stand in both with the same spelling.
 */
#include "player/roster/PlayerBasicInfo.h"

#include "engine/services/Log.h"
#include "net/room/wire/Protocol.h"

#include <any>
#include <span>
#include <typeinfo>

namespace Wobbly
{
namespace
{
// An unset text becomes JSON null while an empty one stays an empty string, so a reader can tell
// the two apart.
nlohmann::ordered_json Nullable(const std::optional<std::string>& text)
{
    return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}

nlohmann::ordered_json Nullable(const std::optional<std::vector<uint32_t>>& list)
{
    return list ? nlohmann::ordered_json(*list) : nlohmann::ordered_json(nullptr);
}

// Starts from a default-constructed R, so R's member initializers are the values of absent keys.
// The reason is gathered in a local string because callers may pass a null error.
template <typename R>
std::optional<R> ReadRecord(const nlohmann::json& object, const char* name, std::string* error)
{
    R record;
    std::string reason;
    if (!FrameWork::JsonReader::ReadRecord(object, name, record, reason))
    {
        if (error)
            *error = reason;
        return std::nullopt;
    }
    return record;
}

// Two steps can fail, each with its own reason: text that does not parse stops here, wrong types
// or values stop in R::FromJson.
template <typename R>
std::optional<R> ParseRecord(std::string_view text, const char* name, std::string* error)
{
    std::string reason;
    const std::optional<nlohmann::json> document = FrameWork::JsonReader::Parse(text, name, reason);
    if (!document)
    {
        if (error)
            *error = reason;
        return std::nullopt;
    }
    return R::FromJson(*document, error);
}

bool Fail(std::string* error, std::string reason)
{
    if (error)
        *error = std::move(reason);
    return false;
}

// An enum filled from a number can hold a value that no enumerator has, so the range is checked by
// hand: 5 (SS) passes, 6 does not.
bool IsGrade(Appraise grade)
{
    return grade >= Appraise::None && grade <= Appraise::SS;
}
} // namespace

std::string JsonText(const nlohmann::ordered_json& value)
{
    // The -1 keeps the text on one line and false leaves non-ASCII characters unescaped. Without
    // the replace handler, dump would throw on a nick name holding a byte such as FF.
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

int32_t PlayerBasicInfo::FinalScore() const
{
    int32_t points = 0;
    // Sums however many grades the list holds, so an empty list gives 0.
    for (const Appraise grade : GameAppraises)
        points += AppraisePoints(grade);
    return points;
}

const std::string& PlayerBasicInfo::Name() const
{
    // Static, because the method returns a reference that has to outlive the call.
    static const std::string none;
    return NickName ? *NickName : none;
}

nlohmann::ordered_json PlayerBasicInfo::ToJson() const
{
    // An ordered_json keeps insertion order, so the order of the assignments below is the key
    // order of the text. Moving a line changes what goes over the network.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["NickName"] = Nullable(NickName);
    j["Gender"] = Gender;
    j["IsAI"] = IsAI;
    j["UID"] = UID;
    j["TicketId"] = Nullable(TicketId);
    j["EnterTime"] = EnterTime;
    j["QuitTime"] = QuitTime;
    j["HeadImgUrl"] = Nullable(HeadImgUrl);
    j["HeadImgId"] = HeadImgId;
    j["Location"] = Nullable(Location);
    j["RoleId"] = RoleId;
    j["UserLevel"] = UserLevel;
    j["Clothes"] = Nullable(Clothes);
    j["Behaviors"] = Nullable(Behaviors);
    j["State"] = static_cast<int32_t>(State);
    j["LobbyTeamId"] = LobbyTeamId;
    j["BattleGroupId"] = BattleGroupId;
    j["BattleTeamId"] = BattleTeamId;
    j["DanScore"] = DanScore;
    j["Rank"] = Rank;
    j["OpenBigDevilEffect"] = OpenBigDevilEffect;
    j["Medals"] = nlohmann::ordered_json::object();
    j["IsTeamLeader"] = IsTeamLeader;
    j["InnerScore"] = InnerScore;
    j["IsMvpOrSvp"] = IsMvpOrSvp;
    j["GameAppraise"] = Nullable(GameAppraise);
    nlohmann::ordered_json grades = nlohmann::ordered_json::array();
    // Grades are written as numbers: SS, A, None, C becomes [5,2,0,4].
    for (const Appraise grade : GameAppraises)
        grades.push_back(static_cast<int32_t>(grade));
    j["GameAppraises"] = std::move(grades);
    // Computed from the same grades at the moment of writing, so the two keys agree within one
    // text.
    j["FinalScore"] = FinalScore();
    j["MedalList"] = MedalList;
    j["GroupRank"] = GroupRank;
    j["EnliminationLevelCount"] = EnliminationLevelCount;
    return j;
}

std::string PlayerBasicInfo::ToString() const
{
    return JsonText(ToJson());
}

// Order does not matter here, unlike in ToJson. A key missing from this list counts as unknown and
// is skipped without an error, so its member keeps the default value.
void PlayerBasicInfo::Fields(FrameWork::JsonReader& r)
{
    r.Field("NickName", NickName);
    r.Field("Gender", Gender);
    r.Field("IsAI", IsAI);
    r.Field("UID", UID);
    r.Field("TicketId", TicketId);
    r.Field("EnterTime", EnterTime);
    r.Field("QuitTime", QuitTime);
    r.Field("HeadImgUrl", HeadImgUrl);
    r.Field("HeadImgId", HeadImgId);
    r.Field("Location", Location);
    r.Field("RoleId", RoleId);
    r.Field("UserLevel", UserLevel);
    r.Field("Clothes", Clothes);
    r.Field("Behaviors", Behaviors);
    r.Field("State", State);
    r.Field("LobbyTeamId", LobbyTeamId);
    r.Field("BattleGroupId", BattleGroupId);
    r.Field("BattleTeamId", BattleTeamId);
    r.Field("DanScore", DanScore);
    r.Field("Rank", Rank);
    r.Field("OpenBigDevilEffect", OpenBigDevilEffect);
    r.Field("IsTeamLeader", IsTeamLeader);
    r.Field("InnerScore", InnerScore);
    r.Field("IsMvpOrSvp", IsMvpOrSvp);
    r.Field("GameAppraise", GameAppraise);
    r.Field("GameAppraises", GameAppraises);
    r.Field("MedalList", MedalList);
    r.Field("GroupRank", GroupRank);
    r.Field("EnliminationLevelCount", EnliminationLevelCount);
}

std::optional<PlayerBasicInfo> PlayerBasicInfo::FromJson(const nlohmann::json& object, std::string* error)
{
    std::optional<PlayerBasicInfo> profile = ReadRecord<PlayerBasicInfo>(object, "basicInfo", error);
    if (!profile)
        return std::nullopt;
    // The enum was filled from a plain number, so 4 or -1 can arrive here. Refusing it now spares
    // later code that compares states from meeting a value outside the four.
    if (profile->State < PlayerState::Login || profile->State > PlayerState::Disconnect)
    {
        // Fail is called for its null check on error; its false result is not needed, since this
        // function returns an optional.
        Fail(error, "basicInfo: State " + std::to_string(static_cast<int32_t>(profile->State)) +
                        " is no participant state");
        return std::nullopt;
    }
    for (const Appraise grade : profile->GameAppraises)
    {
        if (!IsGrade(grade))
        {
            Fail(error, "basicInfo: GameAppraises holds " + std::to_string(static_cast<int32_t>(grade)) +
                            ", which is no grade");
            return std::nullopt;
        }
    }
    return profile;
}

std::optional<PlayerBasicInfo> PlayerBasicInfo::Parse(std::string_view text, std::string* error)
{
    return ParseRecord<PlayerBasicInfo>(text, "basicInfo", error);
}

bool PlayerBasicInfo::RegisterCustomType()
{
    using namespace Corvid::Network;
    // The key pairs the custom kind with the C++ type, which is how a value finds its writer; the
    // code is how a received payload finds its reader.
    return Protocol::TryRegisterType(
        CustomTypeKey{ValueKind::Custom, typeid(PlayerBasicInfo)}, CustomTypeCode,
        SerializeBytesMethod(
            [](const Value& value, std::vector<uint8_t>& payload)
            {
                const CustomObject* custom = value.Get<CustomObject>();
                // The pointer form of any_cast gives null for an object of another type instead of
                // throwing, so both mismatches end in the same refusal.
                const PlayerBasicInfo* profile =
                    custom ? std::any_cast<PlayerBasicInfo>(&custom->object) : nullptr;
                if (profile == nullptr)
                    return false;
                const std::string text = profile->ToString();
                // Counts bytes of finished JSON, after escaping and replacement, not characters of
                // the fields. 4096 bytes pass, 4097 are refused before the payload is touched.
                if (text.size() > MaxTextBytes)
                {
                    Engine::Log::Error("basicInfo of uid " + std::to_string(profile->UID) + ": " +
                                       std::to_string(text.size()) + " bytes of text, more than the " +
                                       std::to_string(MaxTextBytes) + " a reader takes; not sent");
                    return false;
                }
                payload.assign(text.begin(), text.end());
                return true;
            }),
        DeserializeMethod(
            [](std::span<const uint8_t> payload, Value& value)
            {
                // Refused before any parsing: the reader's buffer holds no more.
                if (payload.size() > MaxTextBytes)
                    return false;
                // The payload has no terminating zero, so its length travels with the view. Parse
                // gets no error pointer: the caller learns of a refusal only through false.
                std::optional<PlayerBasicInfo> profile =
                    Parse(std::string_view(reinterpret_cast<const char*>(payload.data()), payload.size()));
                if (!profile)
                    return false;
                // Assigned last, so a refused payload leaves the caller's value as it was.
                value = Value(CustomObject{std::any(std::move(*profile))});
                return true;
            }));
}

nlohmann::ordered_json UserDeviceInfo::ToJson() const
{
    // All eight keys are written even when unset, as null, in this order.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["UdId"] = Nullable(UdId);
    j["ChannelId"] = Nullable(ChannelId);
    j["SubChannelId"] = Nullable(SubChannelId);
    j["Platform"] = Nullable(Platform);
    j["OS"] = Nullable(OS);
    j["Model"] = Nullable(Model);
    j["Network"] = Nullable(Network);
    j["Display"] = Nullable(Display);
    return j;
}

std::string UserDeviceInfo::ToString() const
{
    return JsonText(ToJson());
}

void UserDeviceInfo::Fields(FrameWork::JsonReader& r)
{
    r.Field("UdId", UdId);
    r.Field("ChannelId", ChannelId);
    r.Field("SubChannelId", SubChannelId);
    r.Field("Platform", Platform);
    r.Field("OS", OS);
    r.Field("Model", Model);
    r.Field("Network", Network);
    r.Field("Display", Display);
}

std::optional<UserDeviceInfo> UserDeviceInfo::FromJson(const nlohmann::json& object, std::string* error)
{
    // No check follows the read as it does for the profile: the fields are all optional texts,
    // with no range to keep.
    return ReadRecord<UserDeviceInfo>(object, "deviceInfo", error);
}

std::optional<UserDeviceInfo> UserDeviceInfo::Parse(std::string_view text, std::string* error)
{
    return ParseRecord<UserDeviceInfo>(text, "deviceInfo", error);
}

} // namespace Wobbly
