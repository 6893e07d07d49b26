#include "net/objects/facade/RpcAuthority.h"

#include "framework/log/LogUtils.h"
#include "net/objects/facade/RpcMethod.h"
#include "net/objects/facade/ServerCallFilter.h"

namespace Corvid::Network
{

RpcDirection RpcAuthority::DirectionOf(std::string_view methodName)
{
    if (methodName.starts_with("TargetRpc") && methodName.ends_with("Target"))
    {
        return RpcDirection::TargetRpc;
    }
    if (methodName.starts_with("Rpc") && methodName.ends_with("Client"))
    {
        return RpcDirection::ClientRpc;
    }
    // The three buff requests without the Command suffix are client requests too.
    if (methodName.starts_with("Cmd"))
    {
        return RpcDirection::Command;
    }
    return RpcDirection::Unrestricted;
}

void RpcAuthority::AllowFromAnyPeer(std::string methodName)
{
    // The embedded server must relay it too.
    ServerCallFilter::Process().AllowFromAnyPeer(methodName);
    _anyPeer.insert(std::move(methodName));
}

RpcDirection RpcAuthority::EffectiveDirection(const RpcMethod& method) const
{
    return _anyPeer.count(method.Name()) != 0 ? RpcDirection::Unrestricted : method.Direction();
}

std::string_view RpcAuthority::RefusalName(AuthorityRefusal refusal)
{
    switch (refusal)
    {
    case AuthorityRefusal::CommandNotFromOwner:
        return "command_not_from_owner";
    case AuthorityRefusal::ServerCallNotFromServer:
        return "server_call_not_from_server";
    case AuthorityRefusal::InstantiateOutsideBlock:
        return "instantiate_outside_block";
    case AuthorityRefusal::TemplateNotAllowed:
        return "template_not_allowed";
    case AuthorityRefusal::RemovalNotByController:
        return "removal_not_by_controller";
    case AuthorityRefusal::KickNotFromMaster:
        return "kick_not_from_master";
    case AuthorityRefusal::BackfillNotFromMaster:
        return "backfill_not_from_master";
    case AuthorityRefusal::OwnershipUpdateNotFromMaster:
        return "ownership_update_not_from_master";
    case AuthorityRefusal::OwnershipRequestForFixedView:
        return "ownership_request_for_fixed_view";
    case AuthorityRefusal::OwnershipTransferNotByOwner:
        return "ownership_transfer_not_by_owner";
    case AuthorityRefusal::OwnershipTransferOfFixedView:
        return "ownership_transfer_of_fixed_view";
    case AuthorityRefusal::ViewUpdateForOwnView:
        return "view_update_for_own_view";
    case AuthorityRefusal::ViewUpdateNotFromController:
        return "view_update_not_from_controller";
    case AuthorityRefusal::Count:
        break;
    }
    return "unknown";
}

void RpcAuthority::Refuse(AuthorityRefusal refusal, const std::string& detail)
{
    ++_counts[static_cast<std::size_t>(refusal)];
    FrameWork::LogUtils::Warning("Refused (" + std::string(RefusalName(refusal)) + "): " + detail);
}

std::uint64_t RpcAuthority::Total() const
{
    std::uint64_t total = 0;
    for (const std::uint64_t count : _counts)
    {
        total += count;
    }
    return total;
}

} // namespace Corvid::Network
