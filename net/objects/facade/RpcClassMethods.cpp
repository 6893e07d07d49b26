#include "net/objects/facade/RpcClassMethods.h"

namespace Corvid::Network
{

RpcClassMethods::RpcClassMethods(std::string className, const RpcClassMethods* base,
                                 std::initializer_list<RpcMethod> own)
    : _className(std::move(className)), _methods(own)
{
    if (base)
    {
        _methods.insert(_methods.end(), base->Methods().begin(), base->Methods().end());
    }
}

const RpcClassMethods& RpcNoBase::CorvidRpcClassTable()
{
    static const RpcClassMethods none("RpcNoBase", nullptr, {});
    return none;
}

} // namespace Corvid::Network
