#include "net/objects/sync/NetMsgCallbacks.h"

#include "net/objects/sync/NetMsgSends.h"

#include <algorithm>

namespace Corvid::Network
{

void NetMsgCallbacks::RegisterCallback(uint8_t eventCode, ByteBufferCallback callback)
{
    auto& list = callbacks[eventCode].bufferCallbacks;
    if (std::find(list.begin(), list.end(), callback) == list.end())
        list.push_back(callback);
}

void NetMsgCallbacks::UnregisterCallback(uint8_t eventCode, ByteBufferCallback callback)
{
    const auto found = callbacks.find(eventCode);
    if (found == callbacks.end())
        return;
    auto& list = found->second.bufferCallbacks;
    list.erase(std::remove(list.begin(), list.end(), callback), list.end());
}

void NetMsgCallbacks::UnregisterCallback(ByteBufferCallback callback)
{
    UnregisterCallback(NetMsgSends::DEF_MSG_ID, callback);
}

void NetMsgCallbacks::OnCustomEvent(uint8_t eventCode, int32_t sender, std::span<const uint8_t> content)
{
    const auto found = callbacks.find(eventCode);
    if (found == callbacks.end())
        return;
    // By index: a handler may register more callbacks; they run from the next event on.
    auto& list = found->second.bufferCallbacks;
    const size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size(); ++i)
        list[i].function(list[i].target, nullptr, sender, content);
}

} // namespace Corvid::Network
