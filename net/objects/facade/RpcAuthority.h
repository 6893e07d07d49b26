#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "net/objects/facade/RpcDirection.h"

namespace Corvid::Network
{

class RpcMethod;

// The rules a received message must pass before it acts.
enum class AuthorityRefusal : std::uint8_t
{
    CommandNotFromOwner,          // a client request from neither owner nor controller of the view
    ServerCallNotFromServer,      // a server-only call not from the server
    InstantiateOutsideBlock,      // view ids outside the sender's block (or room ids not from the master)
    TemplateNotAllowed,           // a template that phones may not instantiate
    RemovalNotByController,       // a removal by neither the controller nor the master
    KickNotFromMaster,            // a kick not from the master client
    BackfillNotFromMaster,        // a backfill request not from the master client
    OwnershipUpdateNotFromMaster, // an ownership update not from the master client
    OwnershipRequestForFixedView, // an ownership request for a view that never changes hands
    OwnershipTransferNotByOwner,  // a transfer by an actor that is not both owner and controller
    OwnershipTransferOfFixedView, // a transfer of a view that never changes hands
    ViewUpdateForOwnView,         // received state for a view this peer controls
    ViewUpdateNotFromController,  // received state sent by an actor that does not control the view
    Count,
};

constexpr std::size_t AuthorityRefusalCount = static_cast<std::size_t>(AuthorityRefusal::Count);

// The authority rules of one peer: the direction of received calls, the templates phones may
// instantiate, and the count of every refusal. Main thread only.
class RpcAuthority
{
public:
    // The direction a name's pattern gives; a method that declares none has this one.
    static RpcDirection DirectionOf(std::string_view methodName);
    static std::string_view RefusalName(AuthorityRefusal refusal);

    // Names that any peer may send whatever their pattern or declaration (effect relays sent by
    // whichever peer applies the effect).
    void AllowFromAnyPeer(std::string methodName);
    // The method's own direction (declared, else its name's pattern) unless any peer may send it.
    RpcDirection EffectiveDirection(const RpcMethod& method) const;

    void AllowClientTemplate(std::string templateName) { _clientTemplates.insert(std::move(templateName)); }
    bool ClientMayInstantiate(const std::string& templateName) const
    {
        return _clientTemplates.count(templateName) != 0;
    }

    // Logs the refusal as a warning and counts it.
    void Refuse(AuthorityRefusal refusal, const std::string& detail);
    // Counts a refusal whose own log line the caller wrote.
    void CountLogged(AuthorityRefusal refusal) { ++_counts[static_cast<std::size_t>(refusal)]; }
    std::uint64_t Count(AuthorityRefusal refusal) const { return _counts[static_cast<std::size_t>(refusal)]; }
    std::uint64_t Total() const;

private:
    std::array<std::uint64_t, AuthorityRefusalCount> _counts{};
    std::unordered_set<std::string> _anyPeer;
    std::unordered_set<std::string> _clientTemplates;
};

} // namespace Corvid::Network
