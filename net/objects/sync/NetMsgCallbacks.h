#pragma once
// Routes received state messages by event code to the registered handlers, in registration order.
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace Corvid::Network
{

class NetMsgCallbacks
{
public:
    // (reference object, sender actor number, content)
    struct ByteBufferCallback
    {
        void* target = nullptr;
        void (*function)(void* target, const void* referenceObject, int32_t sender,
                         std::span<const uint8_t> content) = nullptr;
        bool operator==(const ByteBufferCallback&) const = default;
    };
    struct CallbackLists
    {
        std::vector<ByteBufferCallback> bufferCallbacks;
    };

    // Adds the callback to the code's list unless it is already there.
    void RegisterCallback(uint8_t eventCode, ByteBufferCallback callback);
    void UnregisterCallback(uint8_t eventCode, ByteBufferCallback callback);
    // The form without a code removes the callback from the state-frame list (215).
    void UnregisterCallback(ByteBufferCallback callback);

    // A custom event arrived: each callback of its code gets (no reference object, sender, content).
    void OnCustomEvent(uint8_t eventCode, int32_t sender, std::span<const uint8_t> content);

private:
    std::unordered_map<uint8_t, CallbackLists> callbacks;
};

} // namespace Corvid::Network
