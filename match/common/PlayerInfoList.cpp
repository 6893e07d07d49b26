/*
 * Splits the list text at commas, parses each piece into a record and keeps the records by uid for
 * lookups and colour updates.
 */
#include "match/common/PlayerInfoList.h"

namespace Wobbly
{

PlayerInfoList& PlayerInfoList::Instance()
{
    static PlayerInfoList instance;
    return instance;
}

void PlayerInfoList::InitPlayerList(std::string_view list)
{
    _players.clear();
    size_t start = 0;
    while (true)
    {
        const size_t comma = list.find(',', start);
        const std::string_view piece =
            list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        GamePlayerInfoStruct info = GamePlayerInfoStruct::FromText(piece);
        // A piece that does not parse comes back as the empty record, so it competes for uid 0
        // like the empty last piece.
        _players.try_emplace(info.UID, std::move(info));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
}

GamePlayerInfoStruct PlayerInfoList::GetPlayerinfoByUID(uint64_t uid) const
{
    const auto it = _players.find(uid);
    if (it != _players.end())
        return it->second;
    GamePlayerInfoStruct none;
    // A default record has GroupColor 2; a miss must report 0 instead.
    none.GroupColor = 0;
    return none;
}

void PlayerInfoList::UpdateGroupColor(uint64_t uid, int32_t color)
{
    const auto it = _players.find(uid);
    if (it != _players.end())
        it->second.GroupColor = color;
}

} // namespace Wobbly
