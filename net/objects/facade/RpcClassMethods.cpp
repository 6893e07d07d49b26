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

namespace
{
std::vector<RpcClassRegistry::TableFunction>& Tables()
{
    static std::vector<RpcClassRegistry::TableFunction> tables;
    return tables;
}
} // namespace

bool RpcClassRegistry::Add(TableFunction table)
{
    Tables().push_back(table);
    return true;
}

std::span<const RpcClassRegistry::TableFunction> RpcClassRegistry::All()
{
    return Tables();
}

const RpcClassMethods& RpcNoBase::CorvidRpcClassTable()
{
    static const RpcClassMethods none("RpcNoBase", nullptr, {});
    return none;
}

} // namespace Corvid::Network
