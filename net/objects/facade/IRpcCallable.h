#pragma once

namespace Corvid::Network
{

class RpcClassMethods;

// A component that receives remote calls. CORVID_RPC_CLASS implements it.
class IRpcCallable
{
public:
    virtual ~IRpcCallable() = default;
    virtual const RpcClassMethods& CorvidRpcMethods() const = 0;
};

} // namespace Corvid::Network
