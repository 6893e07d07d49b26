#pragma once
// The process-wide pools of free backend messages, one first-in-first-out queue per exact message
// type, and the reusable serialiser. Main thread only: nothing here locks.
//
// Acquire hands out an owning handle; Release consumes it, clears the message (its sub-messages and
// list elements go back to their own queues) and queues it. A handle that is dropped instead frees
// its message. Each queue keeps at most MsgPool::kMaxFreePerType messages and frees the rest.
#include "protocol/IMessage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace FrameworkHotfix
{

using Quillo::Google::Protobuf::IMessage;
using Quillo::Google::Protobuf::MsgPtr;

class MsgPool
{
public:
    static constexpr size_t kMaxFreePerType = 4096; // a power of two, as the rings are

    template <typename T> static MsgPtr<T> Acquire()
    {
        Queue<T>& queue = QueueOf<T>();
        if (queue.count == 0)
            return MsgPtr<T>(new T());
        MsgPtr<T> message = std::move(queue.slots[queue.head]);
        queue.head = (queue.head + 1) & (queue.slots.size() - 1);
        --queue.count;
        return message;
    }

    // The message must already be at its defaults (MsgHelper::Release clears it first).
    template <typename T> static void Release(MsgPtr<T> message)
    {
        Queue<T>& queue = QueueOf<T>();
        if (queue.count == queue.slots.size() && !Grow(queue))
            return; // full: the handle frees the message
        queue.slots[(queue.head + queue.count) & (queue.slots.size() - 1)] = std::move(message);
        ++queue.count;
    }

    template <typename T> static size_t FreeCount() { return QueueOf<T>().count; }

private:
    // A ring of a power-of-two size that grows by doubling up to the bound, so steady use allocates
    // nothing.
    template <typename T> struct Queue
    {
        std::vector<MsgPtr<T>> slots;
        size_t head = 0;
        size_t count = 0;
    };

    template <typename T> static Queue<T>& QueueOf()
    {
        static_assert(std::is_final_v<T> && std::is_base_of_v<IMessage, T>,
                      "pooled by exact type: only final message classes");
        static Queue<T> queue;
        return queue;
    }

    template <typename T> static bool Grow(Queue<T>& queue)
    {
        if (queue.slots.size() >= kMaxFreePerType)
            return false;
        std::vector<MsgPtr<T>> slots(queue.slots.empty() ? 16
                                                         : std::min(queue.slots.size() * 2, kMaxFreePerType));
        for (size_t i = 0; i < queue.count; ++i)
            slots[i] = std::move(queue.slots[(queue.head + i) & (queue.slots.size() - 1)]);
        queue.slots = std::move(slots);
        queue.head = 0;
        return true;
    }
};

// Encodes over one stream that starts at STREAM_SIZE bytes, grows when a message needs more and
// never shrinks; each call returns its own copy of exactly the message's bytes.
class MsgParser
{
public:
    static constexpr int STREAM_SIZE = 65536;

    MsgParser();
    std::vector<uint8_t> Serialize(const IMessage& message);
    size_t StreamCapacity() const { return _stream.size(); }

private:
    std::vector<uint8_t> _stream;
};

class MsgHelper
{
public:
    template <typename T> static MsgPtr<T> Acquire() { return MsgPool::Acquire<T>(); }

    // Releasing an empty handle does nothing.
    template <typename T> static void Release(MsgPtr<T> message)
    {
        if (!message)
            return;
        message->Clear();
        MsgPool::Release(std::move(message));
    }

    static std::vector<uint8_t> Serialize(const IMessage& message);
    static MsgParser& Parser();
};

} // namespace FrameworkHotfix
