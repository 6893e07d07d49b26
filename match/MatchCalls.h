#pragma once
// The one road of the battle controller's and the level flow's remote calls to their network views: no
// call outside a room, and a tap that tests read (nothing is copied while none is set). The callers
// keep their own role guards. Main thread only.
#include "net/room/protocol/NetworkRpcEvent.h"
#include "net/room/wire/Value.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace Corvid::Network
{
class CorvidNetworkView;
class Player;
} // namespace Corvid::Network

namespace Wobbly
{

class MatchCalls
{
public:
    struct Sent
    {
        std::string method;
        Corvid::Network::Value arguments;
        Corvid::Network::RpcTarget target = Corvid::Network::RpcTarget::Others;
        // The one participant of a call to a participant; 0 for a call to a target group.
        int32_t targetActor = 0;
    };
    using Tap = std::function<void(const Sent&)>;

    static void SetTap(Tap tap);

    // False (nothing sent) outside a room.
    static bool Send(Corvid::Network::CorvidNetworkView& view, std::string_view method,
                     Corvid::Network::RpcTarget target,
                     const Corvid::Network::Value& arguments = Corvid::Network::Value());
    static bool Send(Corvid::Network::CorvidNetworkView& view, std::string_view method,
                     Corvid::Network::Player& target,
                     const Corvid::Network::Value& arguments = Corvid::Network::Value());

    // The argument array of a call.
    template <class... A> static Corvid::Network::Value Args(A&&... arguments)
    {
        return Corvid::Network::Value(
            Corvid::Network::ObjectArray{{Corvid::Network::Value(std::forward<A>(arguments))...}});
    }
};

} // namespace Wobbly
