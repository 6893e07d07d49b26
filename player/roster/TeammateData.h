#pragma once
// The snapshot of one participant that result records and team lists carry to the clients.
#include "framework/config/JsonReader.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace Wobbly
{

class PlayerWrapper;

struct TeammateData
{
    TeammateData() = default;
    // UID, RoleId, Clothes, Behaviors and NickName of the record; Level, Gender and HeadImgId of its
    // profile.
    explicit TeammateData(const PlayerWrapper& wrapper);

    uint64_t UID = 0;
    uint32_t RoleId = 0;
    std::optional<std::vector<uint32_t>> Clothes;
    std::optional<std::vector<uint32_t>> Behaviors;
    std::optional<std::string> NickName;
    uint32_t Level = 0;
    uint32_t Gender = 0;
    uint32_t HeadImgId = 0;

    nlohmann::ordered_json ToJson() const;
    void Fields(FrameWork::JsonReader& r);
};

} // namespace Wobbly
