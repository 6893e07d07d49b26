/*
 * Turns a battle message into one compact JSON object and back. Write builds the object key by
 * key, with PlayerJson doing the same for the trigger and each target. Read lets a text through in
 * stages: length, nesting depth, JSON syntax, then the shape and range of the fields, so the
 * costlier stages only see text the earlier ones passed. The last stage belongs to Reader, whose
 * steps return false once a reason has been recorded, and that false travels up until Read returns
 * nothing.
 */
#include "match/common/GameMessageJson.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

namespace Wobbly::GameMessageJson
{
namespace
{
// Insertion-ordered keys, and 32-bit floats so that the time is written as the float's shortest text.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

// Top object, target list, player object: anything deeper is another shape. Checked before parsing so
// that a hostile text cannot make the parser nest thousands of levels.
constexpr int kMaxDepth = 3;

// Counts open brackets in one pass without building anything. "[[[[" is refused at its fourth
// bracket, while {"a":"[[[["} only reaches depth 1 because brackets inside a string are text.
// Whether brackets match is left to the parser.
bool TooDeep(std::string_view text)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text)
    {
        if (inString)
        {
            // The character after a backslash is consumed unseen, so the quote in "a\"[" does not
            // end the string and the bracket after it stays uncounted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '{' || c == '[')
        {
            // Player objects in the target list sit exactly at the limit: top object 1, list 2,
            // player 3. A list inside a player would be 4.
            if (++depth > kMaxDepth)
                return true;
        }
        else if (c == '}' || c == ']')
            --depth;
    }
    return false;
}

Json PlayerJson(const GamePlayerInfoStruct& player)
{
    // The order of these assignments is the key order in the text, since the map keeps insertion
    // order.
    Json out = Json::object();
    out["UID"] = player.UID;
    out["RoleId"] = player.RoleId;
    out["LobbyTeamId"] = player.LobbyTeamId;
    out["BattleTeamId"] = player.BattleTeamId;
    out["BattleGroupId"] = player.BattleGroupId;
    out["GroupColor"] = player.GroupColor;
    out["NickName"] = player.NickName;
    // Derived from UID and RoleId for other readers of the text; Player below never looks at it.
    out["IsValid"] = player.IsValid();
    return out;
}

// A reading step: false with the reason kept.
struct Reader
{
    // Borrowed from the caller of Read, and null when no reason is wanted.
    std::string* why;

    bool Fail(std::string reason)
    {
        if (why != nullptr)
            *why = std::move(reason);
        return false;
    }

    // Reads an integer of any width without silent narrowing. A missing key succeeds and leaves
    // `out` as it was, so callers must set the default first; a null value is refused.
    template <typename T> bool Integer(const Json& object, const char* key, T& out)
    {
        const auto it = object.find(key);
        if (it == object.end())
            return true;
        // is_number_integer is also true for unsigned values, so this test must come first: an id
        // above the signed 64-bit maximum would not survive the branch below.
        if (it->is_number_unsigned())
        {
            const std::uint64_t v = it->template get<std::uint64_t>();
            // For a 32-bit signed field the limit is 2147483647, so 2147483648 stops here.
            if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                return Fail(std::string("\"") + key + "\" is out of range");
            out = static_cast<T>(v);
            return true;
        }
        if (it->is_number_integer())
        {
            const std::int64_t v = it->template get<std::int64_t>();
            // Only literals with a minus sign get this far. The choice is made at compile time so
            // that a signed value is never compared with unsigned limits, where -1 would turn into
            // a huge number.
            if constexpr (std::is_unsigned_v<T>)
                return Fail(std::string("\"") + key + "\" is negative");
            else if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
                return Fail(std::string("\"") + key + "\" is out of range");
            out = static_cast<T>(v);
            return true;
        }
        // Fractions, strings and null end here, and so does 18446744073709551616: it does not fit
        // 64 bits, so the parser holds it as a float.
        return Fail(std::string("\"") + key + "\" is not an integer");
    }

    bool Player(const Json& object, GamePlayerInfoStruct& out)
    {
        if (!object.is_object())
            return Fail("a player is not an object");
        // A default-constructed record has GroupColor 2, so the all-zero one is the base on which
        // missing keys read as zero.
        out = EmptyPlayerInfo();
        if (!Integer(object, "UID", out.UID) || !Integer(object, "RoleId", out.RoleId) ||
            !Integer(object, "LobbyTeamId", out.LobbyTeamId) ||
            !Integer(object, "BattleTeamId", out.BattleTeamId) ||
            !Integer(object, "BattleGroupId", out.BattleGroupId) || !Integer(object, "GroupColor", out.GroupColor))
            return false;
        if (const auto it = object.find("NickName"); it != object.end())
        {
            // A null name is accepted and leaves the name empty, unlike null in the number fields.
            if (it->is_string())
                out.NickName = it->get<std::string>();
            else if (!it->is_null())
                return Fail("\"NickName\" is not a text");
        }
        return true;
    }

    // On false, `out` may be partly filled; Read then drops it.
    bool Message(const Json& root, GameMessageStruct& out)
    {
        if (!root.is_object())
            return Fail("the message is not an object");
        out = GameMessageStruct();
        out.TriggerPlayerInfo = EmptyPlayerInfo();
        // Goes through a plain int32_t because Integer needs numeric limits, which the enum lacks.
        // Any int32_t passes, even one without an enumerator, such as the 0 of a missing key.
        int32_t type = 0;
        if (!Integer(root, "MessageType", type) || !Integer(root, "EffectValue", out.EffectValue))
            return false;
        out.MessageType = static_cast<GameMessageType>(type);
        if (const auto it = root.find("TriggerPlayerInfo"); it != root.end() && !Player(*it, out.TriggerPlayerInfo))
            return false;
        if (const auto it = root.find("TargetPlayerInfoList"); it != root.end() && !it->is_null())
        {
            if (!it->is_array())
                return Fail("\"TargetPlayerInfoList\" is not a list");
            // Checked before the vector is sized, so the count in the text cannot drive the
            // allocation past kMaxTargets.
            if (it->size() > kMaxTargets)
                return Fail("more than " + std::to_string(kMaxTargets) + " targets");
            std::vector<GamePlayerInfoStruct> targets(it->size());
            for (std::size_t i = 0; i < it->size(); ++i)
                if (!Player((*it)[i], targets[i]))
                    return false;
            // Assigned even when empty, so [] gives a present, empty list, while null or a missing
            // key leaves it absent.
            out.TargetPlayerInfoList = std::move(targets);
        }
        if (const auto it = root.find("TriggerTime"); it != root.end())
        {
            // A time without a fraction, such as 2, is parsed as an integer, so both number kinds
            // are taken.
            if (it->is_number_float())
                out.TriggerTime = it->get<float>();
            else if (it->is_number_integer())
                out.TriggerTime = static_cast<float>(it->get<std::int64_t>());
            else
                return Fail("\"TriggerTime\" is not a number");
            if (!std::isfinite(out.TriggerTime))
                return Fail("\"TriggerTime\" is out of range");
        }
        if (const auto it = root.find("IsCombineMessage"); it != root.end())
        {
            if (!it->is_boolean())
                return Fail("\"IsCombineMessage\" is not a boolean");
            out.IsCombineMessage = it->get<bool>();
        }
        return true;
    }
};
} // namespace

std::string Write(const GameMessageStruct& message)
{
    Json out = Json::object();
    out["MessageType"] = static_cast<int32_t>(message.MessageType);
    out["TriggerPlayerInfo"] = PlayerJson(message.TriggerPlayerInfo);
    // Tests presence, not size: a present but empty list is written as [].
    if (message.TargetPlayerInfoList)
    {
        Json list = Json::array();
        for (const GamePlayerInfoStruct& target : *message.TargetPlayerInfoList)
            list.push_back(PlayerJson(target));
        out["TargetPlayerInfoList"] = std::move(list);
    }
    else
        out["TargetPlayerInfoList"] = nullptr;
    out["EffectValue"] = message.EffectValue;
    out["TriggerTime"] = message.TriggerTime;
    out["IsCombineMessage"] = message.IsCombineMessage;
    // A name that is not valid UTF-8 is written with replacement characters rather than failing.
    return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The string behind `why` is written only on refusal and left untouched on success.
std::optional<GameMessageStruct> Read(std::string_view text, std::string* why) noexcept
{
    Reader reader{why};
    try
    {
        if (text.size() > kMaxTextBytes)
        {
            reader.Fail("the text is longer than " + std::to_string(kMaxTextBytes) + " bytes");
            return std::nullopt;
        }
        if (TooDeep(text))
        {
            reader.Fail("the text nests deeper than a message");
            return std::nullopt;
        }
        // The last argument turns parse exceptions off; bad syntax yields a discarded value
        // instead.
        const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
        if (root.is_discarded())
        {
            reader.Fail("the text is not JSON");
            return std::nullopt;
        }
        GameMessageStruct message;
        if (!reader.Message(root, message))
            return std::nullopt;
        return message;
    }
    catch (const std::exception& e)
    {
        // Only memory exhaustion is left to throw here.
        reader.Fail(e.what());
        return std::nullopt;
    }
}

} // namespace Wobbly::GameMessageJson
