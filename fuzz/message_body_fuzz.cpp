// Body reader: every read past the end must fail cleanly and leave the reader in bounds.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "net/room/wire/MessageReader.h"
#include "net/room/wire/MessageWriter.h"

using namespace Corvid::Network;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
    {
        return 0;
    }
    // The first byte chooses the sequence of reads over the rest.
    const std::uint8_t plan = data[0];
    MessageReader reader(std::span(data + 1, size - 1));
    std::string text;
    std::vector<std::uint8_t> bytes;
    std::vector<std::int32_t> ints;
    for (int step = 0; step < 64 && reader.Ok() && reader.Remaining() > 0; ++step)
    {
        switch ((plan >> (step % 4 * 2)) % 4 + (step % 3))
        {
        case 0:
            reader.ReadString(text);
            break;
        case 1:
            reader.ReadBytes(bytes);
            break;
        case 2:
            reader.ReadInt32s(ints);
            break;
        case 3:
            reader.ReadUInt16();
            break;
        default:
            reader.ReadInt64();
            break;
        }
        if (reader.Position() > reader.Length())
        {
            __builtin_trap();
        }
        if (reader.Ok() && !text.empty())
        {
            // What was read back must write again as valid UTF-16.
            MessageWriter writer;
            writer.Write(text);
            MessageReader again(writer.Bytes());
            if (again.ReadString() != text)
            {
                __builtin_trap();
            }
        }
    }
    return 0;
}
