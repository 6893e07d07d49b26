/*
 * Writes the preview records as JSON text and reads them back through the shared record parser.
 * The Fields methods read the same keys that the ToJson methods write, so a key has to change in
 * both places.
 */
#include "match/common/TeamMatesDisplayData.h"

#include "match/common/JsonRecordText.h"

namespace Wobbly
{
namespace
{
// A preview of a full group at most; a longer text is refused before it is parsed.
constexpr size_t kMaxTextBytes = 64 * 1024;

// An absent text is written as null, which keeps it distinct from an empty one.
nlohmann::ordered_json OrNull(const std::optional<std::string>& text)
{
    return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}
} // namespace

nlohmann::ordered_json TeamMateDisplayData::ToJson() const
{
    // An ordered object keeps the order of insertion, so the order of the assignments is the order
    // of the keys in the text.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["nickName"] = OrNull(nickName);
    j["roleId"] = roleId;
    j["clothes"] = clothes ? nlohmann::ordered_json(*clothes) : nlohmann::ordered_json(nullptr);
    return j;
}

void TeamMateDisplayData::Fields(FrameWork::JsonReader& r)
{
    r.Field("nickName", nickName);
    r.Field("roleId", roleId);
    r.Field("clothes", clothes);
}

nlohmann::ordered_json TeamMatesDisplayData::ToJson() const
{
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const TeamMateDisplayData& entry : data)
        entries.push_back(entry.ToJson());
    j["data"] = std::move(entries);
    j["teamName"] = OrNull(teamName);
    return j;
}

std::string TeamMatesDisplayData::ToString() const
{
    return CompactJson(ToJson());
}

std::optional<TeamMatesDisplayData> TeamMatesDisplayData::Parse(std::string_view text, std::string* error)
{
    // The label appears in the error text, which tells the reader which record was refused.
    return ParseJsonRecord<TeamMatesDisplayData>(text, "team-mate preview", kMaxTextBytes, error);
}

void TeamMatesDisplayData::Fields(FrameWork::JsonReader& r)
{
    r.Field("data", data);
    r.Field("teamName", teamName);
}

} // namespace Wobbly
