#pragma once
// The process-wide table of compact player records, filled from the list text the level flow sends
// (records each followed by ","). Main thread only.
#include "match/common/GamePlayerInfoStruct.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace Wobbly
{

class PlayerInfoList
{
public:
    static PlayerInfoList& Instance();

    // Empties the table, then adds each record under its uid; a later record of the same uid is dropped.
    // The empty piece after the last "," becomes the empty record, stored under uid 0.
    void InitPlayerList(std::string_view list);
    // The stored record, or one of all zeros (GroupColor 0 too) when the uid is not stored.
    GamePlayerInfoStruct GetPlayerinfoByUID(uint64_t uid) const;
    const std::unordered_map<uint64_t, GamePlayerInfoStruct>& GetAllPlayerInfo() const { return _players; }
    void UpdateGroupColor(uint64_t uid, int32_t color);

private:
    std::unordered_map<uint64_t, GamePlayerInfoStruct> _players;
};

} // namespace Wobbly
