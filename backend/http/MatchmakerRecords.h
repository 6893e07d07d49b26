#pragma once
// The JSON records of the cloud matchmaker, its token issuer and its session store. Reading follows the
// rules of every JSON record here: defaults from the constructor, absent keys keep them, unknown keys are
// ignored; a value of the wrong type or text that is no JSON object makes the whole read fail.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Wobbly
{

using TicketIdPlayerIds = std::map<std::string, std::vector<std::string>>;

struct BackFillToken
{
    std::string token;

    static std::optional<BackFillToken> Parse(std::string_view text);
};

struct MatchProperties
{
    int32_t Level = 0;
    int32_t GameMode = 1;
    std::string Region;
    int32_t PlayersCount = 0;
    int32_t SequentWins = 0;
    int32_t SequentWinsQueueTimeout = 0;
    int32_t MinBasisPoint = 0;
    int32_t MaxBasisPoint = 0;
    int32_t BasisPoint = 0;
    int32_t Version = 0;
    bool HasThreePlayersTicket = false;
    std::optional<TicketIdPlayerIds> TicketIdPlayerIdsMap;

    static std::optional<MatchProperties> FromJson(const nlohmann::json& json);
    static std::optional<MatchProperties> Parse(std::string_view text);
};

struct ThornwickBackfillTicketConfig
{
    int32_t PlayersNeeded = 0;
    std::optional<std::string> Region;
    bool HasThreePlayersTicket = false;
    int32_t SequentWinsQueueTimeout = 0;
    int32_t MinBasisPoint = 0;
    int32_t MaxBasisPoint = 0;
    std::optional<TicketIdPlayerIds> TicketIdPlayerIdsMap;

    static std::optional<ThornwickBackfillTicketConfig> Parse(std::string_view text);
    std::string ToJson() const;
    // From the Base64 text of a ticket's property: Base64, then UTF-8 JSON.
    static std::optional<ThornwickBackfillTicketConfig> FromProperty(std::string_view base64);
};

struct Attributes
{
    double level = 0.0;
    double basisPoint = 0.0;
    double sequentWins = 0.0;
    double gameMode = 0.0;
    double version = 0.0;
};

struct Properties
{
    std::optional<std::string> thornwickbackfillticketconfig;
};

struct Assignment
{
    std::string connection;
    std::string error;
    std::string properties;
    std::string matchProperties;

    // `matchProperties` read once and kept.
    const std::optional<Wobbly::MatchProperties>& MatchProperties() const;

private:
    mutable bool _read = false;
    mutable std::optional<Wobbly::MatchProperties> _matchProperties;
};

struct TicketRollResponse
{
    std::string id;
    int64_t created = 0;
    int32_t recordVersion = 0;
    std::string connection;
    Attributes attributes;
    Properties properties;
    std::optional<Assignment> assignment;

    static std::optional<TicketRollResponse> Parse(std::string_view text);
};

// The create and update bodies: the attributes in the order given, the properties as byte arrays.
struct BackfillTicketBody
{
    std::optional<std::string> id;
    std::optional<int64_t> created;
    std::optional<int32_t> recordVersion;
    std::string connection;
    std::vector<std::pair<std::string, double>> attributes;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> properties;

    std::string ToJson() const;
};

struct CreateBackfillTicketResponseBody
{
    std::string id;

    static std::optional<CreateBackfillTicketResponseBody> Parse(std::string_view text);
};

// Strict Base64 (RFC 4648, with padding); none for any other text.
std::optional<std::string> DecodeBase64(std::string_view text);
std::string EncodeBase64(std::string_view bytes);

} // namespace Wobbly
