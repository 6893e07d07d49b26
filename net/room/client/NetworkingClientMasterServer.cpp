#include "framework/log/LogUtils.h"
#include "net/room/client/NetworkingClient.h"

namespace Corvid::Network
{

bool NetworkingClient::ConnectToMasterServer()
{
    // Without a link the client would wait in ConnectingToMasterServer for an answer that never comes.
    if (!MasterServerPeer)
    {
        FrameWork::LogUtils::Error("ConnectToMasterServer() failed. This client has no master-server link.");
        return false;
    }
    return Connect(MasterServerIp, MasterServerPort, ServerConnection::MasterServer);
}

} // namespace Corvid::Network
