#pragma once
// The profile of one participant, human or bot, and the device record of a human: the one participant
// description that crosses the network. Its JSON text is the "basicInfo" property, the payload of custom
// type 0 and the body of result records; the reader starts from a new profile, matches keys by name in
// any order and skips unknown ones, and never throws.
#include "framework/config/JsonReader.h"
#include "player/roster/Appraise.h"
#include "player/roster/PlayerMedal.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Wobbly
{

enum class PlayerState : int32_t
{
    Login = 0,
    Playing = 1,
    Finished = 2,
    Disconnect = 3,
};

struct PlayerBasicInfo
{
    static constexpr uint8_t CustomTypeCode = 0;
    // The reader's buffer: a longer text is refused, and a writer refuses to send one.
    static constexpr size_t MaxTextBytes = 4096;

    std::optional<std::string> NickName;
    uint32_t Gender = 0;
    bool IsAI = false;
    uint64_t UID = 0;
    std::optional<std::string> TicketId;
    double EnterTime = 0.0;
    int64_t QuitTime = 0;
    std::optional<std::string> HeadImgUrl;
    uint32_t HeadImgId = 0;
    std::optional<std::string> Location;
    uint32_t RoleId = 0;
    uint32_t UserLevel = 0;
    std::optional<std::vector<uint32_t>> Clothes;
    std::optional<std::vector<uint32_t>> Behaviors;
    PlayerState State = PlayerState::Login;
    uint64_t LobbyTeamId = 0;
    int32_t BattleGroupId = -1;
    int32_t BattleTeamId = -1;
    uint32_t DanScore = 0;
    uint32_t Rank = 0;
    bool OpenBigDevilEffect = false;
    PlayerMedal Medals;
    bool IsTeamLeader = false;
    int32_t InnerScore = 0;
    bool IsMvpOrSvp = false;
    std::optional<std::string> GameAppraise;
    std::vector<Appraise> GameAppraises{Appraise::None, Appraise::None, Appraise::None, Appraise::None};
    std::vector<uint32_t> MedalList;
    uint32_t GroupRank = 0;
    uint32_t EnliminationLevelCount = 0;

    // The points of the level grades.
    int32_t FinalScore() const;
    // The nick name, empty when there is none.
    const std::string& Name() const;

    // Fields in declaration order, then the properties; Medals as an empty object.
    nlohmann::ordered_json ToJson() const;
    std::string ToString() const;
    // Null with the reason when the text is not a JSON object or a key holds a value of the wrong type.
    static std::optional<PlayerBasicInfo> Parse(std::string_view text, std::string* error = nullptr);
    static std::optional<PlayerBasicInfo> FromJson(const nlohmann::json& object,
                                                   std::string* error = nullptr);

    // Registers the profile as custom type 0 of the typed values; false when a registration exists.
    static bool RegisterCustomType();

    // The keys the reader knows; FinalScore is computed and Medals stay the process's own.
    void Fields(FrameWork::JsonReader& r);
};

struct UserDeviceInfo
{
    std::optional<std::string> UdId;
    std::optional<std::string> ChannelId;
    std::optional<std::string> SubChannelId;
    std::optional<std::string> Platform;
    std::optional<std::string> OS;
    std::optional<std::string> Model;
    std::optional<std::string> Network;
    std::optional<std::string> Display;

    nlohmann::ordered_json ToJson() const;
    std::string ToString() const;
    static std::optional<UserDeviceInfo> Parse(std::string_view text, std::string* error = nullptr);
    static std::optional<UserDeviceInfo> FromJson(const nlohmann::json& object, std::string* error = nullptr);

    void Fields(FrameWork::JsonReader& r);
};

// Compact JSON text that never throws: text that is not UTF-8 is written with replacement characters.
std::string JsonText(const nlohmann::ordered_json& value);

} // namespace Wobbly
