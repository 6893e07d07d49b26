#include "net/room/protocol/RoomBodyCatalogue.h"

#include "net/room/protocol/BackfillEvent.h"
#include "net/room/protocol/CloseConnectionEvent.h"
#include "net/room/protocol/CustomEvent.h"
#include "net/room/protocol/DictionaryBodies.h"
#include "net/room/protocol/InstantiateEvent.h"
#include "net/room/protocol/NetworkRpcEvent.h"
#include "net/room/protocol/OperationCode.h"
#include "net/room/protocol/OwnershipEvent.h"
#include "net/room/protocol/RoomMessageBodies.h"

namespace Corvid::Network
{

namespace
{
using D = BodyDirection;
constexpr BodyInfo Bodies[] = {
    {BodyKind::SendToPlayerHeader, OperationCode::SendToPlayer, D::ClientToServer, "SendToPlayerHeader"},
    {BodyKind::SendSerializeHeader, OperationCode::SendSerialize, D::ClientToServer, "SendSerializeHeader"},
    {BodyKind::CreateRoomRequest, OperationCode::CreateRoom, D::ClientToServer, "CreateRoomRequest"},
    {BodyKind::JoinRoomRequest, OperationCode::JoinRoom, D::ClientToServer, "JoinRoomRequest"},
    {BodyKind::JoinAnswer, OperationCode::JoinRoom, D::ServerToClient, "JoinAnswer"},
    {BodyKind::LeaveRoomRequest, OperationCode::LeaveRoom, D::ClientToServer, "LeaveRoomRequest"},
    {BodyKind::LeaveNotice, OperationCode::LeaveRoom, D::ServerToClient, "LeaveNotice"},
    {BodyKind::GetRoomClientsAnswer, OperationCode::GetRoomClients, D::ServerToClient,
     "GetRoomClientsAnswer"},
    {BodyKind::JoinRoomFailed, OperationCode::JoinRoomFailed, D::ServerToClient, "JoinRoomFailed"},
    {BodyKind::RpcEvent, OperationCode::RpcEvent, D::ClientToServer, "RpcEvent"},
    {BodyKind::RaiseEvent, OperationCode::RaiseEvent, D::ClientToServer, "RaiseEvent"},
    {BodyKind::Instantiate, OperationCode::Instantiate, D::ClientToServer, "Instantiate"},
    {BodyKind::DeInstantiate, OperationCode::DeInstantiate, D::ClientToServer, "DeInstantiate"},
    {BodyKind::CleanRpcBuffer, OperationCode::CleanRPCBuffer, D::ClientToServer, "CleanRpcBuffer"},
    {BodyKind::SetProperties, OperationCode::SetProperties, D::ClientToServer, "SetProperties"},
    {BodyKind::ChangeGroups, OperationCode::ChangeGroups, D::ClientToServer, "ChangeGroups"},
    {BodyKind::PingRequest, OperationCode::Ping, D::ClientToServer, "PingRequest"},
    {BodyKind::PingAnswer, OperationCode::Ping, D::ServerToClient, "PingAnswer"},
    {BodyKind::Ownership, OperationCode::OwnershipEvent, D::ClientToServer, "Ownership"},
    {BodyKind::CloseConnection, OperationCode::CloseConnection, D::ClientToServer, "CloseConnection"},
    {BodyKind::Backfill, OperationCode::Backfill, D::ClientToServer, "Backfill"},
    {BodyKind::BackfillAnswer, OperationCode::Backfill, D::ServerToClient, "BackfillAnswer"},
    {BodyKind::CancelBackfillAnswer, OperationCode::CancelBackfill, D::ServerToClient,
     "CancelBackfillAnswer"},
};
static_assert(std::size(Bodies) == static_cast<std::size_t>(BodyKind::Count));

template <class T> bool DecodeAs(std::span<const std::uint8_t> body)
{
    MessageReader reader(body);
    T record;
    return record.Read(reader);
}
} // namespace

std::span<const BodyInfo> RoomBodyCatalogue::All()
{
    return Bodies;
}

const BodyInfo& RoomBodyCatalogue::Info(BodyKind kind)
{
    return Bodies[static_cast<std::size_t>(kind)];
}

bool RoomBodyCatalogue::TryDecode(BodyKind kind, std::span<const std::uint8_t> body)
{
    switch (kind)
    {
    case BodyKind::SendToPlayerHeader:
        return DecodeAs<SendToPlayerHeader>(body);
    case BodyKind::SendSerializeHeader:
        return DecodeAs<SendSerializeHeader>(body);
    case BodyKind::CreateRoomRequest:
    case BodyKind::JoinRoomRequest:
        return DecodeAs<EnterRoomRequest>(body);
    case BodyKind::JoinAnswer:
        return DecodeAs<JoinAnswer>(body);
    case BodyKind::LeaveRoomRequest:
        return DecodeAs<LeaveRoomRequest>(body);
    case BodyKind::LeaveNotice:
        return DecodeAs<LeaveNotice>(body);
    case BodyKind::GetRoomClientsAnswer:
        return DecodeAs<GetRoomClientsAnswer>(body);
    case BodyKind::JoinRoomFailed:
        return DecodeAs<JoinRoomFailedBody>(body);
    case BodyKind::RpcEvent:
        return DecodeAs<NetworkRpcEvent>(body);
    case BodyKind::RaiseEvent:
        return DecodeAs<CustomEvent>(body);
    case BodyKind::Instantiate:
        return DecodeAs<InstantiateEvent>(body);
    case BodyKind::DeInstantiate:
        return DecodeAs<DeInstantiateBody>(body);
    case BodyKind::CleanRpcBuffer:
        return DecodeAs<CleanRpcBufferBody>(body);
    case BodyKind::SetProperties:
        return DecodeAs<SetPropertiesRequest>(body);
    case BodyKind::ChangeGroups:
        return DecodeAs<ChangeGroupsRequest>(body);
    case BodyKind::PingRequest:
        return DecodeAs<PingRequest>(body);
    case BodyKind::PingAnswer:
        return DecodeAs<PingAnswer>(body);
    case BodyKind::Ownership:
        return DecodeAs<OwnershipEvent>(body);
    case BodyKind::CloseConnection:
        return DecodeAs<CloseConnectionEvent>(body);
    case BodyKind::Backfill:
        return DecodeAs<BackfillEvent>(body);
    case BodyKind::BackfillAnswer:
        return DecodeAs<BackfillAnswer>(body);
    case BodyKind::CancelBackfillAnswer:
        return DecodeAs<CancelBackfillAnswer>(body);
    case BodyKind::Count:
        break;
    }
    return false;
}

} // namespace Corvid::Network
