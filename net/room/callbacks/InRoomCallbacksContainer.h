#pragma once

#include "net/room/callbacks/CallbackContainer.h"
#include "net/room/callbacks/IInRoomCallbacks.h"

namespace Corvid::Network
{

class InRoomCallbacksContainer final : public CallbackContainer<IInRoomCallbacks>, public IInRoomCallbacks
{
public:
    using CallbackContainer::CallbackContainer;

    void OnPlayerEnteredRoom(Player* player) override;
    void OnPlayerLeftRoom(Player* player) override;
    void OnRoomPropertiesUpdate(const Utilities::Hashtable& changedProperties) override;
    void OnPlayerPropertiesUpdate(Player* player, const Utilities::Hashtable& changedProperties) override;
    void OnMasterClientSwitched(Player* newMasterClient) override;
    void OnRawMessage(const ReceivedMessageArgs& arguments) override;
};

} // namespace Corvid::Network
