#include "net/room/wire/MessageBuffer.h"

#include "net/room/wire/MessagePools.h"

namespace Corvid::Network
{

void MessageBufferDisposer::operator()(MessageBuffer* buffer) const
{
    if (buffer)
    {
        buffer->Dispose();
    }
}

MessageBufferPtr MessageBuffer::Create(std::size_t minCapacity)
{
    return MessageBufferPtr(MessagePools::Instance().AcquireBuffer(minCapacity));
}

void MessageBuffer::Dispose()
{
    _offset = 0;
    _count = 0;
    MessagePools::Instance().ReleaseBuffer(this);
}

} // namespace Corvid::Network
