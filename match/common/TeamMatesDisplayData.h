#pragma once
// The team-mate preview of a group competition's first level: the level flow builds it on the server and
// sends it as JSON of its fields; the clients raise it through the event hub.
#include "framework/config/JsonReader.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Wobbly
{

struct TeamMateDisplayData
{
    std::optional<std::string> nickName;
    uint32_t roleId = 0;
    std::optional<std::vector<uint32_t>> clothes;

    nlohmann::ordered_json ToJson() const;
    void Fields(FrameWork::JsonReader& r);
};

struct TeamMatesDisplayData
{
    std::vector<TeamMateDisplayData> data;
    std::optional<std::string> teamName;

    nlohmann::ordered_json ToJson() const;
    // Compact JSON text: "data", then "teamName".
    std::string ToString() const;
    // Null with the reason when the text is not such a record (it arrives from the network).
    static std::optional<TeamMatesDisplayData> Parse(std::string_view text, std::string* error = nullptr);
    void Fields(FrameWork::JsonReader& r);
};

} // namespace Wobbly
