#include "net/room/protocol/OperationCode.h"

#include <array>
#include <string>
#include <utility>

namespace Corvid::Network
{

namespace
{
// Declaration order of the constants; a later entry of the same value replaces an earlier one.
constexpr std::pair<std::uint8_t, std::string_view> Declared[] = {
    {OperationCode::SendToAll, "SendToAll"},
    {OperationCode::SendToPlayer, "SendToPlayer"},
    {OperationCode::SendToOthers, "SendToOthers"},
    {OperationCode::SendSerialize, "SendSerialize"},
    {OperationCode::CreateRoom, "CreateRoom"},
    {OperationCode::JoinRoom, "JoinRoom"},
    {OperationCode::LeaveRoom, "LeaveRoom"},
    {OperationCode::GetRoomClients, "GetRoomClients"},
    {OperationCode::JoinRoomFailed, "JoinRoomFailed"},
    {OperationCode::JoinRandomRoom, "JoinRandomRoom"},
    {OperationCode::JoinLobby, "JoinLobby"},
    {OperationCode::LeaveLobby, "LeaveLobby"},
    {OperationCode::GetRoomList, "GetRoomList"},
    {OperationCode::RpcEvent, "RpcEvent"},
    {OperationCode::RaiseEvent, "RaiseEvent"},
    {OperationCode::Instantiate, "Instantiate"},
    {OperationCode::DeInstantiate, "DeInstantiate"},
    {OperationCode::CleanRPCBuffer, "CleanRPCBuffer"},
    {OperationCode::GetProperties, "GetProperties"},
    {OperationCode::SetProperties, "SetProperties"},
    {OperationCode::PropertiesChanged, "PropertiesChanged"},
    {OperationCode::ChangeGroups, "ChangeGroups"},
    {OperationCode::Ping, "Ping"},
    {OperationCode::AuthenticateOnce, "AuthenticateOnce"},
    {OperationCode::Authenticate, "Authenticate"},
    {OperationCode::OwnershipEvent, "OwnershipEvent"},
    {OperationCode::CloseConnection, "CloseConnection"},
    {OperationCode::Backfill, "Backfill"},
    {OperationCode::CancelBackfill, "CancelBackfill"},
};

struct NameTable
{
    std::map<std::uint8_t, std::string_view> names;
    std::array<std::string_view, 256> byCode{};
    std::array<std::string, 256> numbers;

    NameTable()
    {
        for (const auto& [code, name] : Declared)
        {
            names[code] = name;
        }
        for (int code = 0; code < 256; ++code)
        {
            numbers[code] = std::to_string(code);
            byCode[code] = numbers[code];
        }
        for (const auto& [code, name] : names)
        {
            byCode[code] = name;
        }
    }
};

const NameTable& Table()
{
    static const NameTable table;
    return table;
}
} // namespace

const std::map<std::uint8_t, std::string_view>& OperationCode::operationNames()
{
    return Table().names;
}

std::string_view OperationCode::Name(std::uint8_t code)
{
    const auto& names = Table().names;
    const auto it = names.find(code);
    return it == names.end() ? std::string_view() : it->second;
}

std::string_view OperationCode::NameOrNumber(std::uint8_t code)
{
    return Table().byCode[code];
}

} // namespace Corvid::Network
