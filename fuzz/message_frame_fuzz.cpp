// Received frames: parse, read the body as the first bytes direct, rebuild the frame.
#include <cstdint>
#include <cstring>
#include <span>

#include "net/room/wire/Message.h"

using namespace Corvid::Network;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto message = Message::Create(std::span(data, size), true);
    if (!message)
    {
        return 0;
    }
    auto frame = message->ToBuffer();
    if (frame->Count() != size || std::memcmp(frame->Span().data(), data, size) != 0)
    {
        __builtin_trap();
    }
    auto reader = message->GetReader();
    while (reader.Ok() && reader.Remaining() > 0)
    {
        switch (reader.ReadByte() % 6)
        {
        case 0:
            reader.ReadInt32();
            break;
        case 1:
            reader.ReadString();
            break;
        case 2:
            reader.ReadBytes();
            break;
        case 3:
            reader.ReadInt32s();
            break;
        case 4:
            reader.ReadDouble();
            break;
        default:
            reader.ReadChar();
            break;
        }
    }
    auto clone = message->Clone();
    (void)message->SetTag(1);
    return 0;
}
