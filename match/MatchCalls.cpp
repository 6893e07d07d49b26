/*
 * Both forms of Send take the same path: the room check, then the tap, then the view's RPC. The
 * tap therefore learns of a call before the view does, and of none that the room check turned
 * away.
 */
#include "match/MatchCalls.h"

#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/Player.h"

namespace Wobbly
{
namespace
{
MatchCalls::Tap& CurrentTap()
{
    // Built on first use, so a tap can be set without regard to the order in which static objects
    // elsewhere are initialised.
    static MatchCalls::Tap tap;
    return tap;
}
} // namespace

void MatchCalls::SetTap(Tap tap)
{
    CurrentTap() = std::move(tap);
}

bool MatchCalls::Send(Corvid::Network::CorvidNetworkView& view, std::string_view method,
                      Corvid::Network::RpcTarget target, const Corvid::Network::Value& arguments)
{
    if (!Corvid::Network::CorvidNetwork::InRoom())
        return false;
    if (CurrentTap())
        CurrentTap()(Sent{std::string(method), arguments, target, 0});
    view.RPC(method, target, arguments);
    return true;
}

bool MatchCalls::Send(Corvid::Network::CorvidNetworkView& view, std::string_view method,
                      Corvid::Network::Player& target, const Corvid::Network::Value& arguments)
{
    if (!Corvid::Network::CorvidNetwork::InRoom())
        return false;
    if (CurrentTap())
        CurrentTap()(
            Sent{std::string(method), arguments, Corvid::Network::RpcTarget::Others, target.ActorNumber()});
    view.RPC(method, &target, arguments);
    return true;
}

} // namespace Wobbly
