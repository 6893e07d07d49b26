#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

namespace Corvid::Network
{

// The direction a remote-call name declares.
enum class RpcDirection : std::uint8_t
{
    Unrestricted, // any peer may send it
    Command,      // Cmd...: a client asks the server; runs on the server for the owner or controller
    ClientRpc,    // Rpc...Client: the server tells clients
    TargetRpc,    // TargetRpc...Target: the server tells one client
};

// The rules a received message must pass before it acts.
enum class AuthorityRefusal : std::uint8_t
{
    CommandNotFromOwner,          // a Cmd call from neither owner nor controller of the view
    ServerCallNotFromServer,      // an Rpc...Client or TargetRpc...Target call not from the server
    InstantiateOutsideBlock,      // view ids outside the sender's block (or room ids not from the master)
    TemplateNotAllowed,           // a template that phones may not instantiate
    RemovalNotByController,       // a removal by neither the controller nor the master
    KickNotFromMaster,            // a kick not from the master client
    BackfillNotFromMaster,        // a backfill request not from the master client
    OwnershipUpdateNotFromMaster, // an ownership update not from the master client
    ViewUpdateForOwnView,         // received state for a view this peer controls
    ViewUpdateNotFromController,  // received state sent by an actor that does not control the view
    Count,
};

constexpr std::size_t AuthorityRefusalCount = static_cast<std::size_t>(AuthorityRefusal::Count);

// The authority rules of one peer: the classification of call names, the templates phones may
// instantiate, and the count of every refusal. Main thread only.
class RpcAuthority
{
public:
    static RpcDirection DirectionOf(std::string_view methodName);
    static std::string_view RefusalName(AuthorityRefusal refusal);

    // Names that any peer may send whatever their pattern (effect relays sent by whichever peer
    // applies the effect).
    void AllowFromAnyPeer(std::string methodName);
    RpcDirection EffectiveDirection(const std::string& methodName) const;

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
