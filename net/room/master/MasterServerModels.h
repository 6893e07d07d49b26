/*
 * Describes each record once, in a static Fields template that both directions share: ToJsonValue
 * passes it a Writer, FromJsonValue a Reader. Those two functions pick a branch from the shape of
 * the type at compile time and call themselves for whatever lies inside, so nested records,
 * optionals, lists and maps need no code of their own. Deserialize parses the text under its
 * limits, then FromJson resets the record and fills it. The first failure ends the read, and its
 * reason gains the enclosing keys on the way out.
 */
#pragma once
// The request and answer records of the master-server link, and their JSON form. Every member is
// written, null ones as null; reading matches a key exactly first, then ignoring case; absent keys
// keep the default, unknown keys are ignored, and a member of the wrong type fails the record.
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "net/room/master/BoundedJson.h"

namespace Corvid::Network::Models
{

using OptText = std::optional<std::string>;
using TextMap = std::optional<std::map<std::string, std::string>>;
using TextList = std::optional<std::vector<std::string>>;

// --- requests ---

struct TicketJoinGameRequest
{
    OptText MMTicketId, UserId, GameId, GameVersion, GameScene;
    // S is the record type, const when writing and mutable when reading, so one list serves both.
    // The order of the calls is the order of the keys in the text, and the strings are the keys
    // themselves: a member can be renamed freely, a string cannot.
    template <class S, class V> static void Fields(S& s, V& v)
    {
        v("mmTicketId", s.MMTicketId);
        v("userId", s.UserId);
        v("gameId", s.GameId);
        v("gameVersion", s.GameVersion);
        v("gameScene", s.GameScene);
    }
};

struct CreateTicketRequest
{
    // Plain numbers have no unset state, so untouched ones are written as 0, while untouched
    // optionals are written as null.
    std::int32_t MaxPlayers = 0;
    std::int32_t MinPlayers = 0;
    TextMap StringArgs;
    OptText Scope, UserId, GameId, GameScene;
    TextMap Extensions;
    // Reading refuses anything outside 0 to 65535 instead of cutting it down to 16 bits.
    std::uint16_t SecondsToWait = 0;
    OptText LobbyName;
    std::uint8_t LobbyType = 0;
    template <class S, class V> static void Fields(S& s, V& v)
    {
        v("maxPlayers", s.MaxPlayers);
        v("minPlayers", s.MinPlayers);
        v("stringArgs", s.StringArgs);
        v("scope", s.Scope);
        v("userId", s.UserId);
        v("gameId", s.GameId);
        v("gameScene", s.GameScene);
        v("extensions", s.Extensions);
        v("secondsToWait", s.SecondsToWait);
        v("lobbyName", s.LobbyName);
        v("lobbyType", s.LobbyType);
    }
};

struct GetTicketRequest
{
    OptText Id;
    template <class S, class V> static void Fields(S& s, V& v) { v("id", s.Id); }
};

struct CreateGameRequest
{
    OptText UserId, GameId, GameVersion, GameScene, RoomName, Slug, LobbyName;
    std::uint8_t LobbyType = 0;
    template <class S, class V> static void Fields(S& s, V& v)
    {
        v("userId", s.UserId);
        v("gameId", s.GameId);
        v("gameVersion", s.GameVersion);
        v("gameScene", s.GameScene);
        v("roomName", s.RoomName);
        v("slug", s.Slug);
        v("lobbyName", s.LobbyName);
        v("lobbyType", s.LobbyType);
    }
};

struct RoomJoinGameRequest
{
    OptText RoomName, RoomPassword, UserId, GameId, GameVersion, GameScene;
    template <class S, class V> static void Fields(S& s, V& v)
    {
        v("roomName", s.RoomName);
        v("roomPassword", s.RoomPassword);
        v("userId", s.UserId);
        v("gameId", s.GameId);
        v("gameVersion", s.GameVersion);
        v("gameScene", s.GameScene);
    }
};

struct AuthenticateRequest
{
    std::int32_t AuthType = 0;
    OptText UserId, Params, Token;
    template <class S, class V> static void Fields(S& s, V& v)
    {
        v("authType", s.AuthType);
        v("userId", s.UserId);
        v("params", s.Params);
        v("token", s.Token);
    }
};

// The link is not encrypted: the client sends no key, and nothing treats the link as protected.
struct EstablishEncryptionRequest
{
    // A byte vector travels as Base64 text and not as an array of numbers; an unset key is written
    // as null.
    std::optional<std::vector<std::uint8_t>> PublicKey;
    template <class S, class V> static void Fields(S& s, V& v) { v("publicKey", s.PublicKey); }
};

struct StopMatchMakingRequest
{
    // An absent key leaves "ANY" in place when reading, but an explicit null clears the member.
    OptText MMTicketId = std::string("ANY");
    template <class S, class V> static void Fields(S& s, V& v) { v("mmTicketId", s.MMTicketId); }
};

struct JoinLobbyRequest
{
    // The record is an aggregate and is filled by position, as in JoinLobbyRequest{"g", "l", 2},
    // so the order of the members matters to callers.
    OptText GameId, Name;
    std::uint8_t Type = 0;
    template <class S, class V> static void Fields(S& s, V& v)
    {
        v("gameId", s.GameId);
        v("name", s.Name);
        v("type", s.Type);
    }
};

struct LeaveLobbyRequest
{
    // Without members the record is written as {}, and reading accepts any object, whatever keys
    // it holds.
    template <class S, class V> static void Fields(S&, V&) {}
};

struct GetRoomListRequest
{
    OptText LobbyName, SqlLobbyFilter;
    template <class S, class V> static void Fields(S& s, V& v)
    {
        v("lobbyName", s.LobbyName);
        v("sqlLobbyFilter", s.SqlLobbyFilter);
    }
};

// --- answers ---

struct RoomAllocation
{
    // The times are text too, so a JSON number under "ttlBeforeEnter" or "timestamp" fails the
    // record.
    OptText Id, RoomName, RoomStatus, GameServerId, HgsId, GameId, TTLBeforeEnter, Timestamp;
    template <class S, class V> static void Fields(S& s, V& v)
    {
        v("id", s.Id);
        v("roomName", s.RoomName);
        v("roomStatus", s.RoomStatus);
        v("gameServerId", s.GameServerId);
        v("hgsId", s.HgsId);
        v("gameId", s.GameId);
        v("ttlBeforeEnter", s.TTLBeforeEnter);
        v("timestamp", s.Timestamp);
    }
};

struct GameServer
{
    // Port and connection limit are text as well: "7" is read, while the number 7 is refused.
    OptText Id, NetworkAddress, Port, MaxConnections, GameId, GameVersion, GameName, GameScene, Status,
        MMTicketId, SchedulerRefId;
    TextList Players;
    OptText LastActiveTime;
    template <class S, class V> static void Fields(S& s, V& v)
    {
        v("id", s.Id);
        v("networkAddress", s.NetworkAddress);
        v("port", s.Port);
        // The key is singular although the member is plural, and a "maxConnections" in the input
        // is ignored as unknown.
        v("maxConnection", s.MaxConnections);
        v("gameId", s.GameId);
        v("gameVersion", s.GameVersion);
        v("gameName", s.GameName);
        // Written with a capital G, unlike the other keys here; an incoming "gameScene" still
        // matches, through the lookup that ignores case.
        v("GameScene", s.GameScene);
        v("status", s.Status);
        v("mmTicketId", s.MMTicketId);
        v("schedulerRefId", s.SchedulerRefId);
        v("players", s.Players);
        v("lastActiveTime", s.LastActiveTime);
    }
};

struct RoomAllocationExtended
{
    // The member has the same name as its type, so the type has to be reached through Models::.
    std::optional<Models::RoomAllocation> RoomAllocation;
    std::optional<Models::GameServer> GameServer;
    bool Cancelled = false;
    template <class S, class V> static void Fields(S& s, V& v)
    {
        v("roomAllocation", s.RoomAllocation);
        v("gameServer", s.GameServer);
        v("cancelled", s.Cancelled);
    }
};

struct SearchFields
{
    TextMap StringArgs;
    std::optional<std::map<std::string, double>> DoubleArgs;
    TextList Tags;
    template <class S, class V> static void Fields(S& s, V& v)
    {
        // Ignoring case does not bridge the underscore, so "stringArgs" would not be read into
        // this member.
        v("string_args", s.StringArgs);
        v("double_args", s.DoubleArgs);
        v("tags", s.Tags);
    }
};

struct Assignment
{
    OptText Connection;
    template <class S, class V> static void Fields(S& s, V& v) { v("connection", s.Connection); }
};

struct AssignmentResult
{
    std::optional<std::map<std::string, Assignment>> Extensions;
    // The key is "result" although the member is called Extensions.
    template <class S, class V> static void Fields(S& s, V& v) { v("result", s.Extensions); }
};

struct TicketExtension
{
    // A constant beside the members; Fields does not list it, so it is neither written nor checked
    // when reading.
    static constexpr std::string_view PROTOBUF_STRING_TYPE =
        "type.googleapis.com/google.protobuf.StringValue";
    OptText Type, Value;
    template <class S, class V> static void Fields(S& s, V& v)
    {
        v("@type", s.Type);
        v("value", s.Value);
    }
};

struct Ticket
{
    OptText Id, MMTicketId;
    TextList Tags;
    OptText UserId, HgsId;
    std::optional<Models::SearchFields> SearchFields;
    std::optional<Models::Assignment> Assignment;
    std::optional<std::map<std::string, TicketExtension>> ExtensionsOrigin;
    OptText CreatedTime, UpdatedTime;
    template <class S, class V> static void Fields(S& s, V& v)
    {
        v("id", s.Id);
        v("mmTicketId", s.MMTicketId);
        v("tags", s.Tags);
        v("userId", s.UserId);
        v("hgsId", s.HgsId);
        v("search_fields", s.SearchFields);
        v("assignment", s.Assignment);
        // Read and written under "extensions", with one TicketExtension for each name in the map.
        v("extensions", s.ExtensionsOrigin);
        v("createdTime", s.CreatedTime);
        v("updatedTime", s.UpdatedTime);
    }
};

struct TokenInfo
{
    OptText Token, UserId;
    template <class S, class V> static void Fields(S& s, V& v)
    {
        // Both keys differ from the member names: the token travels as "access_token" and the user
        // id as "sub".
        v("access_token", s.Token);
        v("sub", s.UserId);
    }
};

struct UserInfo
{
    OptText Id, UserName;
    TextMap Name;
    OptText Avatar, Gender, Type;
    template <class S, class V> static void Fields(S& s, V& v)
    {
        v("id", s.Id);
        v("userName", s.UserName);
        // A map of texts, not a single text. The lookup compares whole keys, so "userName" cannot
        // be taken for this one.
        v("Name", s.Name);
        v("avatar", s.Avatar);
        v("gender", s.Gender);
        v("type", s.Type);
    }
};

struct TokenUserInfo
{
    // Either part can be missing from a successful answer, so test it before reaching into it.
    std::optional<Models::TokenInfo> TokenInfo;
    std::optional<Models::UserInfo> UserInfo;
    template <class S, class V> static void Fields(S& s, V& v)
    {
        v("tokenInfo", s.TokenInfo);
        v("userInfo", s.UserInfo);
    }
};

struct EstablishEncryptionResp
{
    template <class S, class V> static void Fields(S&, V&) {}
};

struct JoinLobbyResponse
{
    template <class S, class V> static void Fields(S&, V&) {}
};

struct LeaveLobbyResponse
{
    template <class S, class V> static void Fields(S&, V&) {}
};

struct StopMatchMakingResponse
{
    OptText Message;
    template <class S, class V> static void Fields(S& s, V& v) { v("message", s.Message); }
};

struct RoomInfoResp
{
    OptText Name;
    bool RemovedFromList = false;
    bool IsOpen = false;
    bool IsVisible = false;
    // An 8-bit number, so 255 is the most a room can carry; 300 fails the record with "maxPlayers:
    // expected a number in range".
    std::uint8_t MaxPlayers = 0;
    std::uint8_t PlayerCount = 0;
    // Any JSON values under string keys; an object or none.
    std::optional<Json> CustomProperties;
    template <class S, class V> static void Fields(S& s, V& v)
    {
        v("name", s.Name);
        v("removedFromList", s.RemovedFromList);
        v("isOpen", s.IsOpen);
        v("isVisible", s.IsVisible);
        v("maxPlayers", s.MaxPlayers);
        v("playerCount", s.PlayerCount);
        v("customProperties", s.CustomProperties);
    }
};

struct RoomInfoListResponse
{
    // A missing or null list stays unset, which is different from an empty list.
    std::optional<std::vector<RoomInfoResp>> RoomInfoList;
    template <class S, class V> static void Fields(S& s, V& v) { v("roomInfoList", s.RoomInfoList); }
};

struct TicketModes
{
    static constexpr std::string_view SNOW_BALL = "mode.snowball";
};

struct GameSlugs
{
    static constexpr std::string_view SNOW_BALL = "snowball";
};

// --- JSON ---

namespace Detail
{
std::string Base64(const std::vector<std::uint8_t>& bytes);
bool FromBase64(const std::string& text, std::vector<std::uint8_t>& bytes);
const Json* FindMember(const Json& object, std::string_view key);

// Declared ahead because Writer calls it while its own record branch uses Writer.
template <class T> Json ToJsonValue(const T& value);

struct Writer
{
    Json& out;
    // Assigning through the key creates the entry even for a null value, so no member is left out
    // of the text.
    template <class T> void operator()(const char* key, const T& value) { out[key] = ToJsonValue(value); }
};

// The order of the branches matters, since several types fit more than one. Bytes and Json come
// before the containers because both have begin(), and maps come before lists.
template <class T> Json ToJsonValue(const T& value)
{
    if constexpr (requires { value.has_value(); })
    {
        return value ? ToJsonValue(*value) : Json(nullptr);
    }
    else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>)
    {
        return Json(Base64(value));
    }
    else if constexpr (std::is_same_v<T, Json>)
    {
        return value;
    }
    else if constexpr (requires { value.begin()->second; })
    {
        // Starting from an object makes an empty map come out as {} and not as null; the list
        // branch below starts from an array for the same reason.
        Json object = Json::object();
        for (const auto& [k, v] : value)
        {
            object[k] = ToJsonValue(v);
        }
        return object;
    }
    else if constexpr (requires { value.begin(); } && !std::is_same_v<T, std::string>)
    {
        Json array = Json::array();
        for (const auto& element : value)
        {
            array.push_back(ToJsonValue(element));
        }
        return array;
    }
    else if constexpr (std::is_class_v<T> && !std::is_same_v<T, std::string>)
    {
        Json object = Json::object();
        Writer writer{object};
        T::Fields(value, writer);
        return object;
    }
    else
    {
        // Only texts, numbers and booleans get this far. std::string is shut out of the two
        // branches above by name, as it is a class and has begin() too.
        return Json(value);
    }
}

template <class T> bool FromJsonValue(const Json& json, T& value, std::string& error);

struct Reader
{
    const Json& in;
    std::string& error;
    // Turns false at the first failure and stays so; the record branch returns it as the result of
    // the whole read.
    bool ok = true;
    template <class T> void operator()(const char* key, T& value)
    {
        // Fields still calls for the remaining members after a failure. Skipping them keeps the
        // first reason from being overwritten.
        if (!ok)
        {
            return;
        }
        // A missing member leaves the value as it was, which after the reset in FromJson means its
        // default.
        if (const Json* member = FindMember(in, key))
        {
            if (!FromJsonValue(*member, value, error))
            {
                // Each level puts its own key in front, so a number as the port inside a room
                // allocation ends up as "gameServer: port: expected text".
                error = std::string(key) + ": " + error;
                ok = false;
            }
        }
    }
};

// Returns false so that a branch can set the reason and fail in one statement.
template <class T> bool WrongType(std::string& error, const char* expected)
{
    error = std::string("expected ") + expected;
    return false;
}

// A failed read can leave the value partly filled: members, list elements or map entries read
// before the failure stay in it.
template <class T> bool FromJsonValue(const Json& json, T& value, std::string& error)
{
    if constexpr (requires {
                      value.has_value();
                      value.reset();
                  })
    {
        if (json.is_null())
        {
            value.reset();
            return true;
        }
        // Reads into a separate value first, so the optional is assigned only when the whole inner
        // read has succeeded.
        typename T::value_type inner{};
        if (!FromJsonValue(json, inner, error))
        {
            return false;
        }
        value = std::move(inner);
        return true;
    }
    else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>)
    {
        // The type check has to come first, because get_ref throws when the value is not a string.
        if (!json.is_string() || !FromBase64(json.get_ref<const std::string&>(), value))
        {
            return WrongType<T>(error, "Base64 text");
        }
        return true;
    }
    else if constexpr (std::is_same_v<T, Json>)
    {
        // Only the outer shape is checked; the values under the keys may be of any JSON type.
        if (!json.is_object())
        {
            return WrongType<T>(error, "an object");
        }
        value = json;
        return true;
    }
    else if constexpr (std::is_same_v<T, std::string>)
    {
        if (!json.is_string())
        {
            return WrongType<T>(error, "text");
        }
        value = json.get_ref<const std::string&>();
        return true;
    }
    else if constexpr (std::is_same_v<T, bool>)
    {
        if (!json.is_boolean())
        {
            return WrongType<T>(error, "true or false");
        }
        value = json.get<bool>();
        return true;
    }
    else if constexpr (std::is_integral_v<T>)
    {
        // Null leaves a plain integer at its present value. Plain booleans, texts and
        // floating-point numbers refuse null instead.
        if (json.is_null())
        {
            return true;
        }
        if (json.is_number_unsigned())
        {
            const auto number = json.get<std::uint64_t>();
            // Compared at 64 bits before narrowing: for an 8-bit member 300 exceeds 255 and is
            // refused instead of turning into 44.
            if (number > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
            {
                return WrongType<T>(error, "a number in range");
            }
            value = static_cast<T>(number);
            return true;
        }
        if (json.is_number_integer())
        {
            const auto number = json.get<std::int64_t>();
            // Negative numbers come this way, so -1 fails for an unsigned member, whose minimum is
            // 0. The test for number > 0 keeps a negative one from being cast to a huge unsigned
            // value.
            if (number < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                (number > 0 && static_cast<std::uint64_t>(number) > std::numeric_limits<T>::max()))
            {
                return WrongType<T>(error, "a number in range");
            }
            value = static_cast<T>(number);
            return true;
        }
        // Numbers with a fraction part end here as well, even 4.0, because the parser stores them
        // as floating point.
        return WrongType<T>(error, "an integer");
    }
    else if constexpr (std::is_floating_point_v<T>)
    {
        // Accepts integers too, so 1 and 1.0 both fill a double.
        if (!json.is_number())
        {
            return WrongType<T>(error, "a number");
        }
        value = json.get<double>();
        return true;
    }
    else if constexpr (requires { value.begin()->second; })
    {
        if (!json.is_object())
        {
            return WrongType<T>(error, "an object");
        }
        value.clear();
        for (const auto& [k, v] : json.items())
        {
            typename T::mapped_type element{};
            if (!FromJsonValue(v, element, error))
            {
                // Adds the map's key to the path: a wrong value under "a" in a ticket's extensions
                // reads "extensions: a: value: expected text".
                error = k + ": " + error;
                return false;
            }
            value.insert_or_assign(k, std::move(element));
        }
        return true;
    }
    else if constexpr (requires { value.push_back(*value.begin()); })
    {
        if (!json.is_array())
        {
            return WrongType<T>(error, "an array");
        }
        value.clear();
        value.reserve(json.size());
        for (const Json& v : json)
        {
            typename T::value_type element{};
            if (!FromJsonValue(v, element, error))
            {
                // The reason gets no index, so it tells the wrong member but not which element of
                // the list held it.
                return false;
            }
            value.push_back(std::move(element));
        }
        return true;
    }
    else
    {
        // FindMember walks the keys of what it is given, so anything but an object has to be
        // turned away before the Reader is used.
        if (!json.is_object())
        {
            return WrongType<T>(error, "an object");
        }
        Reader reader{json, error};
        T::Fields(value, reader);
        return reader.ok;
    }
}
} // namespace Detail

// The record as a JSON value and as its text.
template <class T> Json ToJson(const T& record)
{
    return Detail::ToJsonValue(record);
}
template <class T> std::string Serialize(const T& record)
{
    return DumpJson(ToJson(record));
}

// Reads a record from a parsed value; false with the reason in `error`.
template <class T> bool FromJson(const Json& json, T& record, std::string& error)
{
    // Clears what an earlier read left behind, so a reused record holds nothing but defaults and
    // what this value supplies.
    record = T{};
    return Detail::FromJsonValue(json, record, error);
}

// Reads a record from text under the bounds; false with the reason in `error`. Never throws.
template <class T>
bool Deserialize(std::string_view text, T& record, std::string& error, const JsonLimits& limits = {})
{
    // When the text does not parse, the record keeps its old content. Once parsing has succeeded
    // FromJson resets it, even if a member then fails.
    const std::optional<Json> json = ParseBoundedJson(text, error, limits);
    return json && FromJson(*json, record, error);
}

} // namespace Corvid::Network::Models
