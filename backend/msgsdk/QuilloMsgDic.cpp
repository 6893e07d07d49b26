/*
 * Keeps two separate process-wide tables keyed by command name, one of handlers and one of byte
 * data, and hands out pointers into them.
 */
#include "backend/msgsdk/QuilloMsgDic.h"

#include <map>

namespace QuilloMsgSDK
{
namespace
{
std::map<std::string, QuilloMsgDic::Handler>& Types()
{
    static std::map<std::string, QuilloMsgDic::Handler> types;
    return types;
}
std::map<std::string, std::vector<uint8_t>>& ExtendData()
{
    static std::map<std::string, std::vector<uint8_t>> data;
    return data;
}
} // namespace

void QuilloMsgDic::Register(const std::string& msgId, Handler handler)
{
    // try_emplace leaves an existing entry as it is, so a second handler for the same command is
    // silently ignored.
    Types().try_emplace(msgId, std::move(handler));
}

void QuilloMsgDic::RegisterUserData(const std::string& msgId, std::vector<uint8_t> data)
{
    ExtendData().try_emplace(msgId, std::move(data));
}

const QuilloMsgDic::Handler* QuilloMsgDic::TryGetType(const std::string& msgId)
{
    const auto it = Types().find(msgId);
    // std::map keeps its nodes in place on later inserts, so the pointer stays valid until
    // ResetForTests.
    return it == Types().end() ? nullptr : &it->second;
}

const std::vector<uint8_t>* QuilloMsgDic::GetUserData(const std::string& msgId)
{
    const auto it = ExtendData().find(msgId);
    return it == ExtendData().end() ? nullptr : &it->second;
}

void QuilloMsgDic::ResetForTests()
{
    Types().clear();
    ExtendData().clear();
}

} // namespace QuilloMsgSDK
