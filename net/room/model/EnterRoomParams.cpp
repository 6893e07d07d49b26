#include "net/room/model/EnterRoomParams.h"

#include "framework/log/LogUtils.h"
#include "net/room/model/CorvidStringUtilities.h"

namespace Corvid::Network
{

void EnterRoomParams::SetRoomName(const std::string& value)
{
    if (CorvidStringUtilities::ContainsInvalidCharacter(value))
    {
        _roomName = CorvidStringUtilities::StripInvalidChars(value);
        FrameWork::LogUtils::Error("There is invalid character in the RoomName: " + value +
                                   " (could be invisible character). Automatically stripping to " +
                                   _roomName);
        return;
    }
    _roomName = value;
}

void EnterRoomParams::SetUserId(const std::string& value)
{
    if (CorvidStringUtilities::ContainsInvalidCharacter(value))
    {
        _userId = CorvidStringUtilities::StripInvalidChars(value);
        FrameWork::LogUtils::Error("There is invalid character in the UserId: " + value +
                                   " (could be invisible character). Automatically stripping to " + _userId);
        return;
    }
    _userId = value;
}

void EnterRoomParams::SetPassword(const std::string& value)
{
    if (CorvidStringUtilities::ContainsInvalidCharacter(value))
    {
        _password = CorvidStringUtilities::StripInvalidChars(value);
        FrameWork::LogUtils::Error("There is invalid character in the Password: xxxxx (could be invisible "
                                   "character). Automatically stripping to xxxxx");
        return;
    }
    _password = value;
}

EnterRoomRequest EnterRoomParams::ToRequest(const std::optional<std::string>& hgsId) const
{
    EnterRoomRequest request;
    request.roomName = _roomName;
    if (PlayerProperties && !PlayerProperties->Empty())
    {
        request.playerProperties = PlayerProperties->AsTable();
    }
    request.broadcast = true;
    request.userId = _userId;
    request.joinMode = static_cast<std::uint8_t>(JoinMode);
    request.hgsId = hgsId;
    request.gameProperties = RoomOptions.ToGameProperties().AsTable();
    if (RoomOptions.PlayerTtl > 0 || RoomOptions.PlayerTtl == -1)
    {
        request.playerTtl = RoomOptions.PlayerTtl;
    }
    return request;
}

} // namespace Corvid::Network
