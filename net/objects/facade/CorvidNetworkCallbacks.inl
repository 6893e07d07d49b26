#pragma once
// The callback-target templates of CorvidNetwork.
#include <type_traits>

#include "net/room/callbacks/CallbackTargetChange.h"

namespace Corvid::Network
{

template <class T> void CorvidNetwork::AddCallbackTarget(T* target)
{
    // Views are never callback targets.
    if constexpr (std::is_base_of_v<CorvidNetworkView, T>)
    {
        return;
    }
    else
    {
        if (!target)
        {
            return;
        }
        if (auto* ownership = dynamic_cast<INetworkOwnershipCallbacks*>(target))
        {
            AddOwnershipHandlers(ownership);
        }
        RegisterWithClient(CallbackTargetChange::For(target, true));
    }
}

template <class T> void CorvidNetwork::RemoveCallbackTarget(T* target)
{
    if constexpr (std::is_base_of_v<CorvidNetworkView, T>)
    {
        return;
    }
    else
    {
        if (!target || !NetworkingClient())
        {
            return;
        }
        RemoveOwnershipHandlers(dynamic_cast<const void*>(target));
        RegisterWithClient(CallbackTargetChange::For(target, false));
    }
}

} // namespace Corvid::Network
