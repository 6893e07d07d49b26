#pragma once
// The team result of one group-competition level, sent to the clients as JSON text at level over: every
// competition group's result record, the round, whether it was the last level and the team rule.
#include "framework/config/AppConfigModel.h"
#include "framework/config/JsonReader.h"
#include "player/roster/CompetitionPlayers.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Wobbly
{

struct TeamResistResultData
{
    std::vector<TeamResistData> Data;
    int32_t RoundCount = 0;
    bool IsFinal = false;
    // As its number.
    Wobbly::GroupType GroupType = Wobbly::GroupType::ErrorType;

    nlohmann::ordered_json ToJson() const;
    std::string ToJsonText() const;
    // Null with the reason when the text is not such a record (it arrives from the network).
    static std::optional<TeamResistResultData> Parse(std::string_view text, std::string* error = nullptr);
    void Fields(FrameWork::JsonReader& r);
};

} // namespace Wobbly
