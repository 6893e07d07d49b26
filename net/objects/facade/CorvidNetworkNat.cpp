#include <exception>

#include "framework/log/LogUtils.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/facade/CorvidNetworkState.h"
#include "net/room/stun/STUNClient.h"

namespace Corvid::Network
{

void CorvidNetwork::VerifyNATType()
{
    VerifyNATType({}, STUNHelper::DefaultReceiveTimeout);
}

void CorvidNetwork::VerifyNATType(const std::vector<std::string>& servers, std::int32_t receiveTimeoutMs)
{
    // A device without name resolution makes the query throw; the check then keeps no result
    // rather than passing the failure to a caller that only wants to know the NAT type.
    std::shared_ptr<STUNQueryResult> result;
    try
    {
        result = STUNHelper::Query(&servers, receiveTimeoutMs);
    }
    catch (const std::exception& e)
    {
        FrameWork::LogUtils::LogException(e);
    }
    State().StunQueryResult = std::move(result);
}

} // namespace Corvid::Network
