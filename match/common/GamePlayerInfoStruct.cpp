/*
 * Converts a player record to and from seven pieces joined by '|'. ToText and FromText must agree
 * on the order, in which the name comes sixth, before the colour.
 */
#include "match/common/GamePlayerInfoStruct.h"

#include <array>
#include <charconv>

namespace Wobbly
{
namespace
{
template <typename T> bool ParseNumber(std::string_view text, T& value)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12x" yields 12; requiring the end
    // of the piece refuses it.
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}
} // namespace

GamePlayerInfoStruct GamePlayerInfoStruct::FromText(std::string_view text)
{
    std::array<std::string_view, 7> pieces;
    size_t count = 0;
    size_t start = 0;
    while (true)
    {
        const size_t bar = text.find('|', start);
        // An eighth piece, as from an extra '|', is refused before it could be stored past the
        // array.
        if (count == pieces.size())
            return {};
        pieces[count++] =
            text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
        if (bar == std::string_view::npos)
            break;
        start = bar + 1;
    }
    // The record returned on refusal has the default GroupColor 2, unlike EmptyPlayerInfo.
    if (count != pieces.size())
        return {};

    GamePlayerInfoStruct info;
    if (!ParseNumber(pieces[0], info.UID) || !ParseNumber(pieces[1], info.RoleId) ||
        !ParseNumber(pieces[2], info.LobbyTeamId) || !ParseNumber(pieces[3], info.BattleTeamId) ||
        !ParseNumber(pieces[4], info.BattleGroupId) || !ParseNumber(pieces[6], info.GroupColor))
        return {};
    info.NickName = std::string(pieces[5]);
    return info;
}

std::string GamePlayerInfoStruct::ToText() const
{
    std::string text;
    text += std::to_string(UID);
    text += '|';
    text += std::to_string(RoleId);
    text += '|';
    text += std::to_string(LobbyTeamId);
    text += '|';
    text += std::to_string(BattleTeamId);
    text += '|';
    text += std::to_string(BattleGroupId);
    text += '|';
    text += NickName;
    text += '|';
    text += std::to_string(GroupColor);
    return text;
}

} // namespace Wobbly
