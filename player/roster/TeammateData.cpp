/*
 * Copies one participant's details into a plain snapshot and converts it to and from JSON. ToJson
 * and Fields share the same keys, so a new member must be added to both to survive the round trip.
 */
#include "player/roster/TeammateData.h"

#include "player/roster/PlayerWrapper.h"

namespace Wobbly
{

TeammateData::TeammateData(const PlayerWrapper& wrapper)
    : UID(wrapper.UID()), RoleId(wrapper.RoleId()), Clothes(wrapper.Clothes()), Behaviors(wrapper.Behaviors())
{
    // The getters above cope with a missing profile. These fields are read directly, so without
    // one NickName stays empty and the numbers stay 0.
    if (const std::shared_ptr<PlayerBasicInfo>& profile = wrapper.BasicInfo())
    {
        NickName = profile->NickName;
        Level = profile->UserLevel;
        Gender = profile->Gender;
        HeadImgId = profile->HeadImgId;
    }
}

nlohmann::ordered_json TeammateData::ToJson() const
{
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["UID"] = UID;
    j["RoleId"] = RoleId;
    // An absent list is written as null and an empty one as [], so the key is present either way
    // and the two stay distinct.
    j["Clothes"] = Clothes ? nlohmann::ordered_json(*Clothes) : nlohmann::ordered_json(nullptr);
    j["Behaviors"] = Behaviors ? nlohmann::ordered_json(*Behaviors) : nlohmann::ordered_json(nullptr);
    j["NickName"] = NickName ? nlohmann::ordered_json(*NickName) : nlohmann::ordered_json(nullptr);
    j["Level"] = Level;
    j["Gender"] = Gender;
    j["HeadImgId"] = HeadImgId;
    return j;
}

void TeammateData::Fields(FrameWork::JsonReader& r)
{
    r.Field("UID", UID);
    r.Field("RoleId", RoleId);
    r.Field("Clothes", Clothes);
    r.Field("Behaviors", Behaviors);
    r.Field("NickName", NickName);
    r.Field("Level", Level);
    r.Field("Gender", Gender);
    r.Field("HeadImgId", HeadImgId);
}

} // namespace Wobbly
