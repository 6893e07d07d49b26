#include "match/EliminateResultData.h"

#include "framework/text/StringFormat.h"
#include "match/common/JsonRecordText.h"
#include "match/common/MatchEnums.h"

namespace Wobbly
{
namespace
{
// One result of a full battle; a longer text is refused before it is parsed.
constexpr size_t kMaxTextBytes = 256 * 1024;
} // namespace

const char* EliminateData::StateText(int32_t state)
{
    return EliminateState::DebugText(state == EliminateState::InBattle ||
                                             state == EliminateState::EliminatedThisLevel
                                         ? state
                                         : EliminateState::EliminatedEarlier);
}

std::string EliminateData::ToString() const
{
    const std::string nickName = PlayerData.NickName.value_or("");
    if (!PlayerData.Clothes)
        return FrameWork::Format("UID:{0}\tState:{1}\tRoleId:{2}\tNickName:{3}", PlayerData.UID,
                                 StateText(State), PlayerData.RoleId, nickName);
    std::string clothes;
    for (const uint32_t id : *PlayerData.Clothes)
    {
        if (!clothes.empty())
            clothes += ',';
        clothes += std::to_string(id);
    }
    return FrameWork::Format("UID:{0}\tState:{1}\tRoleId:{2}\tNickName:{3}\nClothes：{4}", PlayerData.UID,
                             StateText(State), PlayerData.RoleId, nickName, clothes);
}

nlohmann::ordered_json EliminateData::ToJson() const
{
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["PlayerData"] = PlayerData.ToJson();
    j["State"] = State;
    return j;
}

void EliminateData::Fields(FrameWork::JsonReader& r)
{
    r.Field("PlayerData", PlayerData);
    r.Field("State", State);
}

std::string EliminateResultData::ToString() const
{
    std::string text = IsFinal ? "最后一局：√" : "最后一局：×";
    text += '\n';
    int32_t alive = 0;
    for (size_t i = 0; i < Data.size(); ++i)
    {
        text += FrameWork::Format("{0}\t", i + 1) + Data[i].ToString() + '\n';
        alive += Data[i].State == EliminateState::InBattle ? 1 : 0;
    }
    return text + FrameWork::Format("存活玩家数：{0}", alive);
}

nlohmann::ordered_json EliminateResultData::ToJson() const
{
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const EliminateData& entry : Data)
        entries.push_back(entry.ToJson());
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["Data"] = std::move(entries);
    j["IsFinal"] = IsFinal;
    return j;
}

std::string EliminateResultData::ToJsonText() const
{
    return CompactJson(ToJson());
}

std::optional<EliminateResultData> EliminateResultData::Parse(std::string_view text, std::string* error)
{
    return ParseJsonRecord<EliminateResultData>(text, "elimination result", kMaxTextBytes, error);
}

void EliminateResultData::Fields(FrameWork::JsonReader& r)
{
    r.Field("Data", Data);
    r.Field("IsFinal", IsFinal);
}

} // namespace Wobbly
