#include "backend/gateway/Utils.h"

#include <zlib.h>

#include <algorithm>

namespace HalberdTransport
{

std::vector<uint8_t> Utils::GzipCompress(std::span<const uint8_t> data)
{
    z_stream stream{};
    // windowBits 15 + 16: a gzip header and trailer around the deflate data.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    std::vector<uint8_t> out(deflateBound(&stream, static_cast<uLong>(data.size())) + 32);
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(result == Z_STREAM_END ? stream.total_out : 0);
    deflateEnd(&stream);
    return out;
}

Utils::InflateResult Utils::GzipDeCompress(std::span<const uint8_t> data, std::vector<uint8_t>& out,
                                           size_t maxBytes)
{
    out.clear();
    if (data.empty())
        return InflateResult::Damaged;
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 16) != Z_OK)
        return InflateResult::Damaged;
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    uint8_t chunk[16384];
    InflateResult outcome = InflateResult::Damaged;
    for (;;)
    {
        stream.next_out = chunk;
        stream.avail_out = sizeof(chunk);
        const int result = inflate(&stream, Z_NO_FLUSH);
        const size_t produced = sizeof(chunk) - stream.avail_out;
        if (out.size() + produced > maxBytes)
        {
            outcome = InflateResult::TooLarge;
            break;
        }
        out.insert(out.end(), chunk, chunk + produced);
        if (result == Z_STREAM_END)
        {
            if (stream.avail_in == 0)
            {
                outcome = InflateResult::Ok;
                break;
            }
            // Another member follows (RFC 1952 allows several in one stream).
            if (inflateReset(&stream) != Z_OK)
                break;
            continue;
        }
        if (result != Z_OK)
            break; // damaged data, or Z_BUF_ERROR: the input ended inside a member
    }
    inflateEnd(&stream);
    if (outcome != InflateResult::Ok)
        out.clear();
    return outcome;
}

void Utils::EncryptSelf(std::span<uint8_t> data, std::string_view key)
{
    if (key.empty())
        return;
    const size_t length = key.size();
    for (size_t i = 0; i < data.size(); ++i)
        data[i] ^= static_cast<uint8_t>(key[i % length]);
}

} // namespace HalberdTransport
