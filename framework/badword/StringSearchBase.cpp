#include "framework/badword/StringSearchBase.h"

#include "framework/badword/Utf16Text.h"

#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace FrameWork
{
namespace
{
class Cursor
{
public:
    explicit Cursor(std::span<const uint8_t> bytes) : _bytes(bytes) {}

    size_t Remaining() const { return _bytes.size() - _pos; }
    bool ReadInt(int32_t& value)
    {
        if (Remaining() < 4)
            return false;
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | _bytes[_pos + static_cast<size_t>(i)];
        _pos += 4;
        value = static_cast<int32_t>(v);
        return true;
    }
    // A count or length that must be >= 0 and fit in what remains, given each unit's size.
    bool ReadBounded(size_t unit, size_t& value)
    {
        int32_t raw = 0;
        if (!ReadInt(raw) || raw < 0 || static_cast<size_t>(raw) > Remaining() / unit)
            return false;
        value = static_cast<size_t>(raw);
        return true;
    }
    bool Read7BitLength(size_t& value)
    {
        uint32_t result = 0;
        for (int shift = 0; shift < 35; shift += 7)
        {
            if (Remaining() < 1)
                return false;
            const uint8_t b = _bytes[_pos++];
            if (shift == 28 && (b & 0xF0) != 0)
                return false;
            result |= static_cast<uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0)
            {
                value = result;
                return value <= Remaining();
            }
        }
        return false;
    }
    std::span<const uint8_t> Take(size_t count)
    {
        const auto part = _bytes.subspan(_pos, count);
        _pos += count;
        return part;
    }

private:
    std::span<const uint8_t> _bytes;
    size_t _pos = 0;
};

bool ReadIntArray(Cursor& in, std::vector<int32_t>& out)
{
    int32_t length = 0;
    if (!in.ReadInt(length) || length < 0 || length % 4 != 0 || static_cast<size_t>(length) > in.Remaining())
        return false;
    out = StringSearchBase::ByteArrToIntArr(in.Take(static_cast<size_t>(length)));
    return true;
}
} // namespace

bool StringSearchBase::Load(const std::string& filePath)
{
    std::error_code ec;
    const uint64_t size = std::filesystem::file_size(filePath, ec);
    if (ec || size > kMaxFileBytes)
        return false;
    std::ifstream in(filePath, std::ios::binary);
    if (!in)
        return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return Load(bytes);
}

bool StringSearchBase::Load(std::span<const uint8_t> bytes)
{
    Cursor in(bytes);
    size_t keywordCount = 0;
    // Every keyword takes at least its one-byte length.
    if (!in.ReadBounded(1, keywordCount))
        return false;
    std::vector<std::string> keywords;
    std::vector<int32_t> lengths;
    keywords.reserve(keywordCount);
    lengths.reserve(keywordCount);
    for (size_t i = 0; i < keywordCount; ++i)
    {
        size_t length = 0;
        if (!in.Read7BitLength(length))
            return false;
        const auto raw = in.Take(length);
        keywords.emplace_back(reinterpret_cast<const char*>(raw.data()), raw.size());
        lengths.push_back(static_cast<int32_t>(Utf16Text::FromUtf8(keywords.back()).size()));
    }
    Keywords = std::move(keywords);
    _keywordLengths = std::move(lengths);

    size_t blockLength = 0;
    if (!in.ReadBounded(1, blockLength))
        return false;
    Cursor block(in.Take(blockLength));
    size_t guideCount = 0;
    if (!block.ReadBounded(4, guideCount))
        return false;
    std::vector<std::vector<int32_t>> guides(guideCount);
    for (auto& list : guides)
    {
        size_t k = 0;
        if (!block.ReadBounded(4, k))
            return false;
        list.resize(k);
        for (int32_t& index : list)
            block.ReadInt(index);
    }
    Guides = std::move(guides);

    return ReadIntArray(in, Key) && ReadIntArray(in, Next) && ReadIntArray(in, Check) &&
           ReadIntArray(in, Dict);
}

std::vector<int32_t> StringSearchBase::ByteArrToIntArr(std::span<const uint8_t> bytes)
{
    std::vector<int32_t> out(bytes.size() / 4);
    if (!out.empty()) // memcpy with a null source is undefined even for zero bytes
        std::memcpy(out.data(), bytes.data(), out.size() * 4);
    if constexpr (std::endian::native == std::endian::big)
        for (int32_t& v : out)
            v = static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(v)));
    return out;
}

std::vector<char16_t> StringSearchBase::ByteArrToCharArr(std::span<const uint8_t> bytes)
{
    std::vector<char16_t> out(bytes.size() / 2);
    if (!out.empty())
        std::memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
}

std::vector<bool> StringSearchBase::ByteArrToBoolArr(std::span<const uint8_t> bytes)
{
    std::vector<bool> out(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        out[i] = bytes[i] != 0;
    return out;
}

} // namespace FrameWork
