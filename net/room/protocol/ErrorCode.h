#pragma once

#include <cstdint>

namespace Corvid::Network
{

// Body of a refused join and the code given to join-failure callbacks.
enum class ErrorCode : std::int16_t
{
    InvalidRequestParameters = -6,
    ArgumentOutOfRange = -4,
    OperationDenied = -3,
    OperationInvalid = -2,
    InternalServerError = -1,
    Ok = 0,
    RoomFull = 20,
    RoomClosed = 21,
    RoomNotExists = 22,
    RoomNameNotAllowed = 23,
    RoomAlreadyExists = 24,
    InternalError = 24,
    JoinFailedPeerAlreadyJoined = 30,
    InvalidAuthentication = 40,
    AuthenticationTicketExpired = 41,
    CustomAuthenticationFailed = 42,
    JoinFailedFoundActiveJoiner = 32746,
    JoinFailedWithRejoinerNotFound = 32748,
    JoinFailedFoundInactiveJoiner = 32749,
};

} // namespace Corvid::Network
