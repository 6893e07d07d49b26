// Object-graph reader: decode within the limits; a decoded graph must write and read back.
#include <cstdint>
#include <span>
#include <vector>

#include "net/room/wire/NrbfReader.h"
#include "net/room/wire/NrbfWriter.h"

using namespace Corvid::Network;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Value value;
    if (!NrbfReader::Deserialize(std::span(data, size), value))
    {
        return 0;
    }
    std::vector<std::uint8_t> written;
    if (!NrbfWriter::Serialize(value, written))
    {
        return 0;
    }
    Value again;
    if (!NrbfReader::Deserialize(written, again))
    {
        __builtin_trap();
    }
    return 0;
}
