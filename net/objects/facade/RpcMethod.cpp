#include "net/objects/facade/RpcMethod.h"

#include "net/objects/facade/RPCMethodCache.h"
#include "net/objects/facade/RpcAuthority.h"

namespace Corvid::Network
{

RpcMethod::RpcMethod(std::string name, std::vector<RpcParameter> parameters, Invoker invoker,
                     std::optional<RpcDirection> declared)
    : _name(std::move(name)), _hashCode(RPCMethodCache::GetStableHashCode(_name)),
      _direction(declared ? *declared : RpcAuthority::DirectionOf(_name)), _parameters(std::move(parameters)),
      _invoker(invoker)
{
}

} // namespace Corvid::Network
