/*
 * Converts matchmaking records between JSON text and structs, with a Base64 step for a ticket
 * config carried as a property. Each Parse first requires a JSON object, then reads the fields
 * through small typed readers joined by &&, so the first field of a wrong type rejects the whole
 * record. Missing or null fields keep the struct's defaults, and unknown keys are ignored. Writing
 * goes through ordered JSON, which keeps the fields in the order they are set. Bad input to the
 * parsers here yields an empty optional.
 */
#include "backend/http/MatchmakerRecords.h"

namespace Wobbly
{
namespace
{
using Json = nlohmann::json;

// Parsing is told not to throw: broken text gives a discarded value, which ends as nullopt just
// like valid JSON that is an array, a number or null.
std::optional<Json> Object(std::string_view text)
{
    Json json = Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    return json;
}

// Each reader: true when the key is absent or holds the right type (then read).
bool Read(const Json& json, const char* key, std::string& out)
{
    const auto found = json.find(key);
    // An explicit null counts as absent, so `out` keeps the value it had and the record is still
    // accepted.
    if (found == json.end() || found->is_null())
        return true;
    if (!found->is_string())
        return false;
    out = found->get<std::string>();
    return true;
}

// Keeps a missing string apart from an empty one: an absent or null key leaves `out` as it was,
// while "" sets it to an empty string.
bool Read(const Json& json, const char* key, std::optional<std::string>& out)
{
    std::string value;
    const auto found = json.find(key);
    if (found == json.end() || found->is_null())
        return true;
    if (!Read(json, key, value))
        return false;
    out = std::move(value);
    return true;
}

template <class T> bool ReadNumber(const Json& json, const char* key, T& out)
{
    const auto found = json.find(key);
    if (found == json.end() || found->is_null())
        return true;
    if (!found->is_number())
        return false;
    // Whole-number fields refuse any number written as a fraction, even 3.0. Other number fields
    // accept both forms, so 3 and 3.5 are fine there.
    if constexpr (std::is_integral_v<T>)
    {
        if (!found->is_number_integer())
            return false;
        // The range is tested in 64 bits before narrowing. For an int32_t field, 3000000000 makes
        // the reader return false instead of wrapping to a negative number.
        const int64_t value = found->get<int64_t>();
        if (value < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
            value > static_cast<int64_t>(std::numeric_limits<T>::max()))
            return false;
        out = static_cast<T>(value);
    }
    else
        out = found->get<T>();
    return true;
}

bool Read(const Json& json, const char* key, bool& out)
{
    const auto found = json.find(key);
    if (found == json.end() || found->is_null())
        return true;
    if (!found->is_boolean())
        return false;
    out = found->get<bool>();
    return true;
}

bool Read(const Json& json, const char* key, std::optional<TicketIdPlayerIds>& out)
{
    const auto found = json.find(key);
    if (found == json.end() || found->is_null())
        return true;
    if (!found->is_object())
        return false;
    // Filled aside and moved to `out` only at the end, so a bad entry halfway leaves `out`
    // untouched.
    TicketIdPlayerIds map;
    for (const auto& [ticket, uids] : found->items())
    {
        if (!uids.is_array())
            return false;
        // Indexing creates the entry even when the array is empty, so a ticket without players
        // stays in the map.
        std::vector<std::string>& list = map[ticket];
        for (const Json& uid : uids)
        {
            if (!uid.is_string())
                return false;
            list.push_back(uid.get<std::string>());
        }
    }
    out = std::move(map);
    return true;
}

// No map becomes JSON null and an empty map becomes {}, so the reader above can tell the two apart
// again.
Json TicketMap(const std::optional<TicketIdPlayerIds>& map)
{
    if (!map)
        return nullptr;
    Json out = Json::object();
    for (const auto& [ticket, uids] : *map)
        out[ticket] = uids;
    return out;
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The value 0 to 63 of a Base64 character, the inverse of kAlphabet, or -1. '=' gives -1 as well,
// which is how misplaced padding gets rejected in DecodeBase64.
int Sextet(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}
} // namespace

// Accepts only padded text in the standard alphabet; line breaks, '-' and '_' make it fail. Empty
// text is valid and decodes to an empty string.
std::optional<std::string> DecodeBase64(std::string_view text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4)
    {
        const bool last = i + 4 == text.size();
        // Padding counts only in the last group of four. "TWE=" has 1 and "TQ==" has 2; an '='
        // anywhere else reaches Sextet and fails.
        const size_t padding = last ? (text[i + 3] == '=' ? (text[i + 2] == '=' ? 2 : 1) : 0) : 0;
        int values[4] = {0, 0, 0, 0};
        for (size_t k = 0; k < 4 - padding; ++k)
        {
            values[k] = Sextet(text[i + k]);
            if (values[k] < 0)
                return std::nullopt;
        }
        // Four 6-bit values make 24 bits, or three bytes. "TWE=" gives 19, 22, 4 and 0, which is
        // 0x4D6100; with one padding character only the first two bytes, "Ma", are written.
        const uint32_t triple = (static_cast<uint32_t>(values[0]) << 18) |
                                (static_cast<uint32_t>(values[1]) << 12) |
                                (static_cast<uint32_t>(values[2]) << 6) | static_cast<uint32_t>(values[3]);
        out += static_cast<char>((triple >> 16) & 0xFF);
        if (padding < 2)
            out += static_cast<char>((triple >> 8) & 0xFF);
        if (padding < 1)
            out += static_cast<char>(triple & 0xFF);
    }
    return out;
}

std::string EncodeBase64(std::string_view bytes)
{
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3)
    {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t triple = 0;
        // A short last group is filled up with zero bytes. The cast to uint8_t keeps a byte of
        // 0x80 or more from spreading its sign bit over the bytes already collected.
        for (size_t k = 0; k < 3; ++k)
            triple = (triple << 8) | (k < n ? static_cast<uint8_t>(bytes[i + k]) : 0);
        // n bytes need n + 1 characters and the rest is '='. For "Ma", n is 2: the characters are
        // T, W and E, then one '='.
        for (size_t k = 0; k < 4; ++k)
            out += k <= n ? kAlphabet[(triple >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

// An object without "token" is still accepted and leaves the field at its default; only a value of
// another type fails.
std::optional<BackFillToken> BackFillToken::Parse(std::string_view text)
{
    const std::optional<Json> json = Object(text);
    BackFillToken token;
    if (!json || !Read(*json, "token", token.token))
        return std::nullopt;
    return token;
}

std::optional<MatchProperties> MatchProperties::FromJson(const Json& json)
{
    // Needed because looking up a key in a non-object finds nothing, which the readers take as
    // absent: a plain 5 would otherwise pass as a record full of defaults.
    if (!json.is_object())
        return std::nullopt;
    MatchProperties p;
    const bool ok = ReadNumber(json, "Level", p.Level) && ReadNumber(json, "GameMode", p.GameMode) &&
                    Read(json, "Region", p.Region) && ReadNumber(json, "PlayersCount", p.PlayersCount) &&
                    ReadNumber(json, "SequentWins", p.SequentWins) &&
                    ReadNumber(json, "SequentWinsQueueTimeout", p.SequentWinsQueueTimeout) &&
                    ReadNumber(json, "MinBasisPoint", p.MinBasisPoint) &&
                    ReadNumber(json, "MaxBasisPoint", p.MaxBasisPoint) &&
                    ReadNumber(json, "BasisPoint", p.BasisPoint) && ReadNumber(json, "Version", p.Version) &&
                    Read(json, "HasThreePlayersTicket", p.HasThreePlayersTicket) &&
                    Read(json, "TicketIdPlayerIdsMap", p.TicketIdPlayerIdsMap);
    if (!ok)
        return std::nullopt;
    return p;
}

std::optional<MatchProperties> MatchProperties::Parse(std::string_view text)
{
    const std::optional<Json> json = Object(text);
    return json ? FromJson(*json) : std::nullopt;
}

std::optional<ThornwickBackfillTicketConfig> ThornwickBackfillTicketConfig::Parse(std::string_view text)
{
    const std::optional<Json> json = Object(text);
    if (!json)
        return std::nullopt;
    ThornwickBackfillTicketConfig c;
    const bool ok = ReadNumber(*json, "PlayersNeeded", c.PlayersNeeded) && Read(*json, "Region", c.Region) &&
                    Read(*json, "HasThreePlayersTicket", c.HasThreePlayersTicket) &&
                    ReadNumber(*json, "SequentWinsQueueTimeout", c.SequentWinsQueueTimeout) &&
                    ReadNumber(*json, "MinBasisPoint", c.MinBasisPoint) &&
                    ReadNumber(*json, "MaxBasisPoint", c.MaxBasisPoint) &&
                    Read(*json, "TicketIdPlayerIdsMap", c.TicketIdPlayerIdsMap);
    if (!ok)
        return std::nullopt;
    return c;
}

// Absent optionals are written as null instead of being left out, and Parse reads those nulls back
// as absent. dump() throws if a string is not valid UTF-8.
std::string ThornwickBackfillTicketConfig::ToJson() const
{
    nlohmann::ordered_json json;
    json["PlayersNeeded"] = PlayersNeeded;
    json["Region"] = Region ? nlohmann::ordered_json(*Region) : nlohmann::ordered_json(nullptr);
    json["HasThreePlayersTicket"] = HasThreePlayersTicket;
    json["SequentWinsQueueTimeout"] = SequentWinsQueueTimeout;
    json["MinBasisPoint"] = MinBasisPoint;
    json["MaxBasisPoint"] = MaxBasisPoint;
    json["TicketIdPlayerIdsMap"] = TicketMap(TicketIdPlayerIdsMap);
    return json.dump();
}

// Fails when either the Base64 or the JSON inside it is bad. "e30=" decodes to "{}" and so gives a
// config with default values.
std::optional<ThornwickBackfillTicketConfig>
ThornwickBackfillTicketConfig::FromProperty(std::string_view base64)
{
    const std::optional<std::string> text = DecodeBase64(base64);
    return text ? Parse(*text) : std::nullopt;
}

// Parses the text on the first call and returns the stored result from then on, a failed parse
// included; changing matchProperties after that call has no effect. The first call writes members
// without a lock, so threads sharing an Assignment need their own.
const std::optional<MatchProperties>& Assignment::MatchProperties() const
{
    if (!_read)
    {
        _read = true;
        // The namespace is spelled out because inside this class the bare name means the method.
        _matchProperties = Wobbly::MatchProperties::Parse(matchProperties);
    }
    return _matchProperties;
}

std::optional<TicketRollResponse> TicketRollResponse::Parse(std::string_view text)
{
    const std::optional<Json> json = Object(text);
    if (!json)
        return std::nullopt;
    TicketRollResponse t;
    bool ok = Read(*json, "id", t.id) && ReadNumber(*json, "created", t.created) &&
              ReadNumber(*json, "recordVersion", t.recordVersion) && Read(*json, "connection", t.connection);
    // Each nested section is optional: absent or null is skipped, but any other non-object fails
    // the whole reply. Testing `ok` first skips the remaining sections once something has failed.
    if (const auto a = json->find("attributes"); ok && a != json->end() && !a->is_null())
        ok = a->is_object() && ReadNumber(*a, "level", t.attributes.level) &&
             ReadNumber(*a, "basisPoint", t.attributes.basisPoint) &&
             ReadNumber(*a, "sequentWins", t.attributes.sequentWins) &&
             ReadNumber(*a, "gameMode", t.attributes.gameMode) &&
             ReadNumber(*a, "version", t.attributes.version);
    if (const auto p = json->find("properties"); ok && p != json->end() && !p->is_null())
        ok = p->is_object() &&
             Read(*p, "thornwickbackfillticketconfig", t.properties.thornwickbackfillticketconfig);
    if (const auto a = json->find("assignment"); ok && a != json->end() && !a->is_null())
    {
        Assignment assignment;
        ok = a->is_object() && Read(*a, "connection", assignment.connection) &&
             Read(*a, "error", assignment.error) && Read(*a, "properties", assignment.properties) &&
             Read(*a, "matchProperties", assignment.matchProperties);
        // Reached even when a field above was wrong; the check of `ok` below then discards the
        // whole record.
        t.assignment = std::move(assignment);
    }
    if (!ok)
        return std::nullopt;
    return t;
}

// The three optional fields are left out when unset, not written as null, while connection,
// attributes and properties are always present.
std::string BackfillTicketBody::ToJson() const
{
    nlohmann::ordered_json json;
    if (id)
        json["id"] = *id;
    if (created)
        json["created"] = *created;
    if (recordVersion)
        json["recordVersion"] = *recordVersion;
    json["connection"] = connection;
    // Starting from an explicit object makes an empty map come out as {}; a default JSON value
    // would be written as null.
    nlohmann::ordered_json attributeMap = nlohmann::ordered_json::object();
    for (const auto& [name, value] : attributes)
        attributeMap[name] = value;
    json["attributes"] = std::move(attributeMap);
    nlohmann::ordered_json propertyMap = nlohmann::ordered_json::object();
    for (const auto& [name, bytes] : properties)
        propertyMap[name] = bytes;
    json["properties"] = std::move(propertyMap);
    return json.dump();
}

// A reply without "id" still parses, so a result alone does not prove that an id was received.
std::optional<CreateBackfillTicketResponseBody> CreateBackfillTicketResponseBody::Parse(std::string_view text)
{
    const std::optional<Json> json = Object(text);
    CreateBackfillTicketResponseBody body;
    if (!json || !Read(*json, "id", body.id))
        return std::nullopt;
    return body;
}

} // namespace Wobbly
