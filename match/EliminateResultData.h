#pragma once
// The elimination result of one level, sent to the clients as JSON text at level over: one entry per
// participant with its snapshot and its elimination state, and whether the level was the last one.
#include "framework/config/JsonReader.h"
#include "player/roster/TeammateData.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Wobbly
{

struct EliminateData
{
    TeammateData PlayerData;
    // 0 in the battle, 1 eliminated in this level, 2 eliminated earlier.
    int32_t State = 0;

    // "UID:..\tState:..\tRoleId:..\tNickName:..", then "\nClothes：a,b" when the snapshot has clothes.
    std::string ToString() const;
    // The debug text of a state; any value other than 0 and 1 reads as 2.
    static const char* StateText(int32_t state);

    nlohmann::ordered_json ToJson() const;
    void Fields(FrameWork::JsonReader& r);
};

struct EliminateResultData
{
    std::vector<EliminateData> Data;
    bool IsFinal = false;

    // The final-level line, one numbered line per entry, then the count of entries still in the battle.
    std::string ToString() const;

    nlohmann::ordered_json ToJson() const;
    std::string ToJsonText() const;
    // Null with the reason when the text is not such a record (it arrives from the network).
    static std::optional<EliminateResultData> Parse(std::string_view text, std::string* error = nullptr);
    void Fields(FrameWork::JsonReader& r);
};

} // namespace Wobbly
