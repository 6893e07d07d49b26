#pragma once
// The compact player record carried in battle messages, gear and team colours, with its text form
// "UID|RoleId|LobbyTeamId|BattleTeamId|BattleGroupId|NickName|GroupColor".
#include <cstdint>
#include <string>
#include <string_view>

namespace Wobbly
{

struct GamePlayerInfoStruct
{
    uint64_t UID = 0;
    uint32_t RoleId = 0;
    uint64_t LobbyTeamId = 0;
    int32_t BattleTeamId = 0;
    int32_t BattleGroupId = 0;
    int32_t GroupColor = 2;
    std::string NickName;

    // Exactly seven pieces with numbers that parse; anything else gives the empty record (never throws:
    // the text arrives over the network).
    static GamePlayerInfoStruct FromText(std::string_view text);
    std::string ToText() const;
    bool IsValid() const { return UID != 0 && RoleId != 0; }

    bool operator==(const GamePlayerInfoStruct&) const = default;
};

} // namespace Wobbly
