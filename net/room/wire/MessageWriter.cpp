#include "net/room/wire/MessageWriter.h"

#include <bit>
#include <cstring>

#include "net/room/wire/MessagePools.h"
#include "net/room/wire/Utf16.h"

namespace Corvid::Network
{

void MessageWriterDisposer::operator()(MessageWriter* writer) const
{
    if (writer)
    {
        writer->Dispose();
    }
}

MessageWriterPtr MessageWriter::Create()
{
    return MessageWriterPtr(MessagePools::Instance().AcquireWriter());
}

void MessageWriter::Dispose()
{
    _bytes.clear();
    MessagePools::Instance().ReleaseWriter(this);
}

void MessageWriter::WriteBig(std::uint64_t value, int size)
{
    for (int i = size - 1; i >= 0; --i)
    {
        _bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void MessageWriter::Write(float value)
{
    WriteBig(std::bit_cast<std::uint32_t>(value), 4);
}

void MessageWriter::Write(double value)
{
    WriteBig(std::bit_cast<std::uint64_t>(value), 8);
}

void MessageWriter::Write(std::string_view text)
{
    const std::size_t units = Utf16::CountUnits(text);
    Write(static_cast<std::int32_t>(units * 2));
    const std::size_t start = _bytes.size();
    _bytes.resize(start + units * 2);
    Utf16::AppendUtf16Le(text, _bytes.data() + start);
}

void MessageWriter::Write(std::u16string_view text)
{
    Write(static_cast<std::int32_t>(text.size() * 2));
    for (const char16_t c : text)
    {
        _bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
        _bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    }
}

void MessageWriter::Write(std::span<const std::uint8_t> bytes)
{
    Write(static_cast<std::int32_t>(bytes.size()));
    _bytes.insert(_bytes.end(), bytes.begin(), bytes.end());
}

void MessageWriter::Write(std::span<const std::int32_t> values)
{
    Write(static_cast<std::int32_t>(values.size()));
    for (const std::int32_t v : values)
    {
        Write(v);
    }
}

} // namespace Corvid::Network
