#pragma once
// The relay's text of a battle message: one JSON object with the keys in the order "MessageType",
// "TriggerPlayerInfo", "TargetPlayerInfoList", "EffectValue", "TriggerTime", "IsCombineMessage"; a player
// is an object of "UID", "RoleId", "LobbyTeamId", "BattleTeamId", "BattleGroupId", "GroupColor",
// "NickName" and "IsValid". Kinds travel as numbers, 64-bit ids unquoted and exact, an absent target list
// as null, the time as the float's shortest round-trip text. Readers take keys by name, leave a missing
// key's field zero and ignore "IsValid".
#include "match/common/GameMessageStruct.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Wobbly::GameMessageJson
{

// The reader refuses longer texts and longer target lists.
inline constexpr std::size_t kMaxTextBytes = 64 * 1024;
inline constexpr std::size_t kMaxTargets = 60;

std::string Write(const GameMessageStruct& message);

// Never throws: a text that is too long, not JSON, of another shape, with a value of the wrong type or
// range, or with too many targets gives nothing, with the reason in `why` when given.
std::optional<GameMessageStruct> Read(std::string_view text, std::string* why = nullptr) noexcept;

} // namespace Wobbly::GameMessageJson
