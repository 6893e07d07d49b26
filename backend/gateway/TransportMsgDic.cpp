#include "backend/gateway/TransportMsgDic.h"

#include <map>

namespace HalberdTransport
{
namespace
{
std::map<std::string, RouteHandler>& Types()
{
    static std::map<std::string, RouteHandler> types;
    return types;
}
std::map<std::string, std::vector<uint8_t>>& ExtendData()
{
    static std::map<std::string, std::vector<uint8_t>> data;
    return data;
}
} // namespace

void TransportMsgDic::Register(const std::string& route, RouteHandler handler)
{
    Types().try_emplace(route, std::move(handler));
}

void TransportMsgDic::RegisterUserData(const std::string& route, std::vector<uint8_t> data)
{
    ExtendData().try_emplace(route, std::move(data));
}

const RouteHandler* TransportMsgDic::TryGetType(const std::string& route)
{
    const auto found = Types().find(route);
    return found != Types().end() && found->second ? &found->second : nullptr;
}

const std::vector<uint8_t>* TransportMsgDic::GetUserData(const std::string& route)
{
    const auto found = ExtendData().find(route);
    return found != ExtendData().end() ? &found->second : nullptr;
}

void TransportMsgDic::ResetForTests()
{
    Types().clear();
    ExtendData().clear();
}

} // namespace HalberdTransport
