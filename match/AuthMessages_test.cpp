#include "match/AuthMessages.h"

#include "match/ScriptedLobbyService.h"
#include "net/room/wire/Protocol.h"

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace Wobbly
{
namespace
{
using Corvid::Network::CustomObject;
using Corvid::Network::Protocol;
using Corvid::Network::Value;

template <typename M> std::optional<M> TypedRoundTrip(const M& message)
{
    std::vector<uint8_t> bytes;
    if (!Protocol::Serialize(Value(CustomObject{std::any(message)}), bytes))
        return std::nullopt;
    Value back;
    if (!Protocol::Deserialize(bytes, back))
        return std::nullopt;
    const CustomObject* custom = back.Get<CustomObject>();
    const M* read = custom ? std::any_cast<M>(&custom->object) : nullptr;
    return read ? std::optional<M>(*read) : std::nullopt;
}

TEST(AuthMessages, JsonTextAndTypedValues)
{
    RegisterAuthMessageTypes();
    RegisterAuthMessageTypes();
    ASSERT_NE(Protocol::FindByCode(1), nullptr);
    ASSERT_NE(Protocol::FindByCode(2), nullptr);

    AuthRequestMessage request;
    request.authUID = 10001;
    request.fromPlayerAr = 2;
    EXPECT_EQ(request.ToString(), R"({"authUID":10001,"authToken":"","ticketId":"","fromPlayerAr":2})");
    request.authUID = 18446744073709551615u;
    request.authToken = "t\"ok";
    request.ticketId = "tic";
    const std::optional<AuthRequestMessage> back = TypedRoundTrip(request);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->authUID, request.authUID);
    EXPECT_EQ(back->authToken, request.authToken);
    EXPECT_EQ(back->ticketId, "tic");
    EXPECT_EQ(back->fromPlayerAr, 2);

    AuthResponseMessage response;
    response.code = 5;
    response.message = AuthResponseMessage::FailureMessage;
    response.toPlayerAr = 3;
    EXPECT_EQ(response.ToString(), R"({"code":5,"message":"Invalid Credentials","toPlayerAr":3})");
    const std::optional<AuthResponseMessage> answer = TypedRoundTrip(response);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->code, 5);
    EXPECT_EQ(answer->toPlayerAr, 3);

    EXPECT_TRUE(AuthRequestMessage::Parse(R"({"fromPlayerAr":2,"authUID":7,"extra":[1]})")) << "any order";
    EXPECT_FALSE(AuthRequestMessage::Parse(R"({"authUID":-7})"));
    EXPECT_FALSE(AuthRequestMessage::Parse(R"({"fromPlayerAr":"2"})"));
    EXPECT_FALSE(AuthResponseMessage::Parse(R"({"code":256})"));
    EXPECT_FALSE(AuthResponseMessage::Parse("{"));
}

TEST(ScriptedLobbyService, ReadsItsUsersFromAFile)
{
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("lobby_users_" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << R"({"users": [
        {"uid": 10001, "basicInfo": {"UID": 10001, "NickName": "Ann"}, "deviceInfo": {"OS": "ios"}},
        {"uid": 10002, "retCode": 3}]})";
    std::string error;
    std::unique_ptr<ScriptedLobbyService> lobby = ScriptedLobbyService::FromFile(file.string(), error);
    ASSERT_NE(lobby, nullptr) << error;
    lobby->autoAnswer = false;
    std::vector<UserJoinReply> replies;
    for (const uint64_t uid : {10001u, 10002u, 10003u})
    {
        UserJoinRequest request;
        request.uid = uid;
        lobby->UserJoin(request, [&](UserJoinReply reply) { replies.push_back(std::move(reply)); });
    }
    EXPECT_TRUE(replies.empty()) << "never inside the call";
    EXPECT_EQ(lobby->AnswerPending(), 3u);
    ASSERT_EQ(replies.size(), 3u);
    ASSERT_TRUE(replies[0].success && replies[0].user);
    EXPECT_EQ(replies[0].user->BasicInfo->Name(), "Ann");
    EXPECT_EQ(replies[0].user->DeviceInfo->OS, "ios");
    EXPECT_TRUE(replies[1].success);
    EXPECT_EQ(replies[1].retCode, 3);
    EXPECT_FALSE(replies[1].user);
    EXPECT_FALSE(replies[2].success);

    std::ofstream(file) << R"({"users": [{"uid": 1, "basicInfo": {"UID": "x"}}]})";
    EXPECT_EQ(ScriptedLobbyService::FromFile(file.string(), error), nullptr);
    EXPECT_NE(error.find("users[0]"), std::string::npos) << error;
    std::filesystem::remove(file);
    EXPECT_EQ(ScriptedLobbyService::FromFile(file.string(), error), nullptr);
}

} // namespace
} // namespace Wobbly
