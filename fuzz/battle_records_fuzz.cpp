// Small records that arrive from outside, one target for all; the first byte picks the reader and the
// rest is its input:
//  0  a query-port datagram: the info request with its challenge, the rate limit and the reply built
//     for it (anyone on the internet can send one);
//  1  the version-check reply and the start-up checks made on it;
//  2  the room property "MatchLevelConfig" under a battle kind, as a controller reads it;
//  3  the team-mate preview, 4 the elimination result, 5 the team result (JSON texts the server sends);
//  6  the hit set of one attack;
//  7  the session store's body with the matchmaker's properties.
// Every reader fails cleanly or gives a record whose written text reads back to the same record.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "backend/http/MatchmakerRecords.h"
#include "engine/services/Log.h"
#include "framework/config/startup/JsonHelper.h"
#include "framework/config/startup/Versioncheck.h"
#include "fuzz/FuzzInput.h"
#include "match/EliminateResultData.h"
#include "match/GameModeController.h"
#include "match/QueryChallenge.h"
#include "match/QueryProtocol.h"
#include "match/QueryRateLimiter.h"
#include "match/TeamResistResultData.h"
#include "match/common/TeamMatesDisplayData.h"
#include "player/character/PlayerBase.h"

using namespace Wobbly;
using Corvid::Network::Value;
using Corvid::Network::Utilities::Hashtable;

namespace
{

const QueryChallenge& Challenges()
{
    static const QueryChallenge challenges(std::array<uint8_t, 32>{7, 1, 2, 3});
    return challenges;
}

uint32_t QueryAddress(std::span<const uint8_t> datagram)
{
    return datagram.size() > 20 ? datagram[20] : 0;
}

void Query(std::span<const uint8_t> datagram)
{
    static QueryRateLimiter limiter;
    const QueryChallenge& challenges = Challenges();
    std::optional<uint32_t> challenge;
    if (!QueryProtocol::ParseInfoRequest(datagram, challenge))
        return;
    // Address, port and time from the datagram's own bytes, so that each input decides them alone.
    const uint32_t address = QueryAddress(datagram);
    const int64_t now = static_cast<int64_t>(datagram.size()) * 1000;
    if (!limiter.Allow(address, now))
        return;
    uint8_t reply[QueryProtocol::kMaxReplySize];
    if (challenge && challenges.Check(*challenge, address, 27015, now))
    {
        QueryBody body;
        body.Name.assign(reinterpret_cast<const char*>(datagram.data()), datagram.size());
        body.Map = body.Name + body.Name;
        body.Players = static_cast<int32_t>(*challenge);
        body.MaxPlayers = -body.Players;
        const size_t size =
            QueryProtocol::EncodeInfo(body, std::span<uint8_t, QueryProtocol::kMaxReplySize>(reply));
        FUZZ_CHECK(size > 0 && size <= QueryProtocol::kMaxReplySize);
        return;
    }
    const uint32_t issued = challenges.For(address, 27015, now);
    FUZZ_CHECK(challenges.Check(issued, address, 27015, now));
    FUZZ_CHECK(QueryProtocol::EncodeChallenge(issued, std::span<uint8_t, QueryProtocol::kChallengeReplySize>(
                                                          reply, QueryProtocol::kChallengeReplySize)) ==
               QueryProtocol::kChallengeReplySize);
}

void VersionCheck(std::string_view text)
{
    const auto reply = Framework::JsonHelper::DeserializeJSON<Framework::Versioncheck>(text);
    if (!reply || reply->GateList.empty())
        return;
    // What the start scene reads of it.
    (void)reply->GateList.front().GateUrl.starts_with("wss://");
    (void)reply->StatusCode;
}

void MatchLevels(FuzzSupport::Input& in, std::string_view text)
{
    static const int32_t kinds[] = {static_cast<int32_t>(GameMode::Relax),
                                    static_cast<int32_t>(GameMode::Elimination),
                                    static_cast<int32_t>(GameMode::GroupCompetition)};
    const int32_t kind = kinds[in.Byte() % 3];
    Hashtable changed;
    changed.Set(Value(std::string(GameModeController::RoomKey::GameMode)), Value(kind));
    changed.Set(Value(std::string(GameModeController::RoomKey::MatchLevelConfig)), Value(std::string(text)));
    GameModeController client;
    client.UpdateRoomProperties(&changed);
    if (client.RefusedRoomProperties() != 0)
        return;
    // What was taken is published as a text that another controller reads to the same levels.
    const std::string written = client.GetMatchLevelConfig();
    Hashtable again;
    again.Set(Value(std::string(GameModeController::RoomKey::GameMode)), Value(kind));
    again.Set(Value(std::string(GameModeController::RoomKey::MatchLevelConfig)), Value(written));
    GameModeController other;
    other.UpdateRoomProperties(&again);
    FUZZ_CHECK(other.RefusedRoomProperties() == 0);
    FUZZ_CHECK(other.GetMatchLevelConfig() == written);
}

template <class R, class Write> void RoundTrip(std::string_view text, Write write)
{
    const std::optional<R> record = R::Parse(text);
    if (!record)
        return;
    const std::string written = write(*record);
    const std::optional<R> again = R::Parse(written);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(write(*again) == written);
}

void Hitters(std::string_view text)
{
    const auto set = Wobbly::PlayerBase::BeHitterSet::FromText(text);
    if (!set)
        return;
    const std::string written = set->ToText();
    const auto again = Wobbly::PlayerBase::BeHitterSet::FromText(written);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->ToText() == written);
}

void SessionBody(std::string_view text)
{
    // As the matchmaking routine reads the session store's answer.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("MatchProperties"))
        return;
    const std::optional<MatchProperties> props = MatchProperties::FromJson(json["MatchProperties"]);
    if (props && props->TicketIdPlayerIdsMap)
        for (const auto& [ticket, players] : *props->TicketIdPlayerIdsMap)
            (void)ticket, (void)players;
}

std::vector<FuzzSupport::Seed> Seeds()
{
    std::vector<FuzzSupport::Seed> seeds;
    const auto text = [&](const char* name, uint8_t kind, const std::string& body)
    {
        std::vector<uint8_t> bytes{kind};
        bytes.insert(bytes.end(), body.begin(), body.end());
        seeds.emplace_back(name, std::move(bytes));
    };
    const std::string request("\xFF\xFF\xFF\xFFTSource Engine Query", 25);
    text("query_request", 0, request);
    // The challenge the server gives this datagram's sender, echoed.
    std::string answered = request + std::string(4, '\0');
    const auto span =
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(answered.data()), answered.size());
    const uint32_t challenge =
        Challenges().For(QueryAddress(span), 27015, static_cast<int64_t>(span.size()) * 1000);
    for (int i = 0; i < 4; ++i)
        answered[25 + static_cast<size_t>(i)] = static_cast<char>(challenge >> (8 * i));
    text("query_with_challenge", 0, answered);
    text("version_check", 1,
         R"({"StatusCode":0,"SubmitState":1,"UpdateUrl":"https://example.invalid/u",)"
         R"("GateList":[{"GateName":"g","GateUrl":"wss://gate.example.invalid/gate"}]})");
    text("match_levels_relax", 2,
         std::string(1, '\0') +
             R"([{"levelId":2,"sceneName":"level_2_art","playerNum":6,"winnerNum":2,"autoGroup":true}])");
    text("match_levels_elimination", 2,
         std::string(1, '\1') + R"([{"levelId":3,"sceneName":"level_3_art"}])");
    text("match_levels_competition", 2,
         std::string(1, '\2') +
             R"([{"levelId":4,"sceneName":"level_4_art"},{"levelId":5,"sceneName":"l5"}])");

    TeamMatesDisplayData mates;
    mates.teamName = "red";
    mates.data.push_back(TeamMateDisplayData{std::string("ann"), 3, std::vector<uint32_t>{1, 2}});
    mates.data.push_back(TeamMateDisplayData{std::nullopt, 4, std::nullopt});
    text("team_mates", 3, mates.ToString());

    TeammateData player;
    player.UID = 1234567890123ull;
    player.RoleId = 2;
    player.NickName = "bob";
    player.Clothes = std::vector<uint32_t>{5};
    EliminateResultData eliminated;
    eliminated.IsFinal = true;
    eliminated.Data.push_back(EliminateData{player, 1});
    text("elimination_result", 4, eliminated.ToJsonText());

    TeamResistResultData teams;
    TeamResistData team;
    team.TeamName = "blue";
    team.BattleTeamId = 1;
    team.TeammateList = {player};
    team.Scores = 3;
    teams.Data = {team};
    teams.RoundCount = 2;
    teams.GroupType = static_cast<Wobbly::GroupType>(1);
    text("team_result", 5, teams.ToJsonText());

    Wobbly::PlayerBase::BeHitterSet hitters;
    hitters.bhsList = {{1.0f, 2.0f, 3.0f}, {-0.5f, 0.0f, 1e3f}};
    text("hitters", 6, hitters.ToText());
    text("session_body", 7,
         R"({"MatchProperties":{"Level":3,"GameMode":1,"Region":"eu","PlayersCount":6,"SequentWins":1,)"
         R"("Version":2,"HasThreePlayersTicket":true,"TicketIdPlayerIdsMap":{"t1":["1","2"]}}})");
    return seeds;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::WriteSeedsIfAsked(Seeds);
    Engine::Log::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::span<const uint8_t> rest(data + 1, size - 1);
    const std::string_view text(reinterpret_cast<const char*>(rest.data()), rest.size());
    switch (data[0] % 8)
    {
    case 0:
        Query(rest);
        break;
    case 1:
        VersionCheck(text);
        break;
    case 2:
    {
        FuzzSupport::Input in(rest.data(), rest.size());
        MatchLevels(in, text.substr(std::min<size_t>(1, text.size())));
        break;
    }
    case 3:
        RoundTrip<TeamMatesDisplayData>(text, [](const TeamMatesDisplayData& r) { return r.ToString(); });
        break;
    case 4:
        RoundTrip<EliminateResultData>(text,
                                       [](const EliminateResultData& r)
                                       {
                                           (void)r.ToString();
                                           return r.ToJsonText();
                                       });
        break;
    case 5:
        RoundTrip<TeamResistResultData>(text, [](const TeamResistResultData& r) { return r.ToJsonText(); });
        break;
    case 6:
        Hitters(text);
        break;
    default:
        SessionBody(text);
        break;
    }
    return 0;
}
