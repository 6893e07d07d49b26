#include "match/QueryProtocol.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace Wobbly
{
namespace
{
constexpr uint8_t kHeader[4] = {0xFF, 0xFF, 0xFF, 0xFF};
constexpr std::string_view kInfoPayload("Source Engine Query\0", 20);

class Writer
{
public:
    explicit Writer(std::span<uint8_t> out) : _out(out) {}

    void Byte(uint8_t b)
    {
        if (_size < _out.size())
            _out[_size++] = b;
    }
    // Cut to kMaxTextSize bytes, and never inside a UTF-8 sequence; a zero byte inside ends it.
    void Text(std::string_view text)
    {
        size_t n = std::min(text.size(), QueryProtocol::kMaxTextSize);
        n = std::min(n, text.find('\0'));
        if (n < text.size())
        {
            while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
                --n;
        }
        for (size_t i = 0; i < n; ++i)
            Byte(static_cast<uint8_t>(text[i]));
        Byte(0);
    }
    size_t Size() const { return _size; }

private:
    std::span<uint8_t> _out;
    size_t _size = 0;
};

uint8_t Count(int32_t value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}
} // namespace

bool QueryProtocol::ParseInfoRequest(std::span<const uint8_t> datagram, std::optional<uint32_t>& challenge)
{
    challenge.reset();
    if (datagram.size() != kInfoRequestSize && datagram.size() != kInfoRequestSize + 4)
        return false;
    if (std::memcmp(datagram.data(), kHeader, 4) != 0 || datagram[4] != 'T' ||
        std::memcmp(datagram.data() + 5, kInfoPayload.data(), kInfoPayload.size()) != 0)
        return false;
    if (datagram.size() == kInfoRequestSize + 4)
    {
        const uint8_t* c = datagram.data() + kInfoRequestSize;
        challenge = static_cast<uint32_t>(c[0]) | static_cast<uint32_t>(c[1]) << 8 |
                    static_cast<uint32_t>(c[2]) << 16 | static_cast<uint32_t>(c[3]) << 24;
    }
    return true;
}

size_t QueryProtocol::EncodeChallenge(uint32_t challenge, std::span<uint8_t, kChallengeReplySize> out)
{
    std::memcpy(out.data(), kHeader, 4);
    out[4] = 'A';
    for (int i = 0; i < 4; ++i)
        out[5 + i] = static_cast<uint8_t>(challenge >> (8 * i));
    return kChallengeReplySize;
}

size_t QueryProtocol::EncodeInfo(const QueryBody& body, std::span<uint8_t, kMaxReplySize> out)
{
    Writer w(out);
    for (const uint8_t b : kHeader)
        w.Byte(b);
    w.Byte('I');  // response type
    w.Byte(0x02); // protocol
    w.Text(body.Name);
    w.Text(body.Map);
    w.Text({}); // folder
    w.Text({}); // game
    w.Byte(0);  // game id
    w.Byte(0);
    w.Byte(Count(body.Players));
    w.Byte(Count(body.MaxPlayers));
    w.Byte(0);   // bots
    w.Byte('l'); // server type
    w.Byte('l'); // environment
    w.Byte(1);   // visibility
    w.Byte(1);   // secured
    w.Text("1.0.0.0");
    return w.Size();
}

} // namespace Wobbly
