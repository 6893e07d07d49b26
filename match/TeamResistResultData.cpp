#include "match/TeamResistResultData.h"

#include "match/common/JsonRecordText.h"

namespace Wobbly
{
namespace
{
// One result of a full battle; a longer text is refused before it is parsed.
constexpr size_t kMaxTextBytes = 256 * 1024;
} // namespace

nlohmann::ordered_json TeamResistResultData::ToJson() const
{
    nlohmann::ordered_json groups = nlohmann::ordered_json::array();
    for (const TeamResistData& group : Data)
        groups.push_back(group.ToJson());
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["Data"] = std::move(groups);
    j["RoundCount"] = RoundCount;
    j["IsFinal"] = IsFinal;
    j["GroupType"] = static_cast<int32_t>(GroupType);
    return j;
}

std::string TeamResistResultData::ToJsonText() const
{
    return CompactJson(ToJson());
}

std::optional<TeamResistResultData> TeamResistResultData::Parse(std::string_view text, std::string* error)
{
    return ParseJsonRecord<TeamResistResultData>(text, "team result", kMaxTextBytes, error);
}

void TeamResistResultData::Fields(FrameWork::JsonReader& r)
{
    r.Field("Data", Data);
    r.Field("RoundCount", RoundCount);
    r.Field("IsFinal", IsFinal);
    r.Field("GroupType", GroupType);
}

} // namespace Wobbly
