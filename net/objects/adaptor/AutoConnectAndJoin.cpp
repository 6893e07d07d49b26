#include "net/objects/adaptor/AutoConnectAndJoin.h"

#include <limits>

#include "engine/services/Random.h"
#include "framework/log/LogUtils.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/room/model/EnterRoomParams.h"
#include "net/room/model/OpJoinRandomRoomParams.h"

namespace Corvid::Network
{

using FrameWork::LogUtils;

void AutoConnectAndJoin::OnBegin()
{
    if (AutoConnect && !CorvidNetwork::InRoom())
    {
        ConnectNow();
    }
}

void AutoConnectAndJoin::ConnectNow()
{
    LogUtils::Log("AutoConnectAndJoin.ConnectNow() will now call: CorvidNetwork.ConnectUsingSettings().");
    CorvidNetwork::ConnectUsingSettings();
}

void AutoConnectAndJoin::OnConnectedToMaster()
{
    LogUtils::Log("AutoConnectAndJoin: connected to the master server; joining a random room.");
    StartRoutine(JoinRandomOrCreateRoom(0.0f));
}

void AutoConnectAndJoin::OnJoinRoomFailed(std::int16_t, const std::string&)
{
    LogUtils::Log("AutoConnectAndJoin: no random room was available; trying again in 10 s.");
    StartRoutine(JoinRandomOrCreateRoom(RetrySeconds));
}

void AutoConnectAndJoin::OnJoinedRoom()
{
    LogUtils::Log("AutoConnectAndJoin: joined a room.");
}

void AutoConnectAndJoin::OnDisconnected(DisconnectCause cause)
{
    LogUtils::Log(std::string("OnDisconnected(") + DisconnectCauseName(cause) + ")");
}

void AutoConnectAndJoin::OnJoinRoomCancelled(std::int16_t, const std::string& message)
{
    LogUtils::Warning(message);
}

Engine::Routine AutoConnectAndJoin::JoinRandomOrCreateRoom(float secondsToWait)
{
    co_await Engine::WaitForSeconds(secondsToWait);
    const std::string userId =
        "QuickTest-" + std::to_string(Engine::Random::Range(0, std::numeric_limits<int>::max()));
    OpJoinRandomRoomParams random;
    random.ExpectedGameId = GameId;
    random.ExpectedMaxPlayers = MaxPlayers;
    random.ExpectedSceneId = "";
    EnterRoomParams entry;
    entry.SetUserId(userId);
    entry.RoomOptions.GameId = GameId;
    entry.RoomOptions.GameScene = "";
    entry.RoomOptions.MaxPlayers = MaxPlayers;
    CorvidNetwork::JoinRandomOrCreateRoom(&random, &entry);
}

} // namespace Corvid::Network
