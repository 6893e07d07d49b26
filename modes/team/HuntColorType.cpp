/*
 * Carries a colour over the network as a custom type of four floats; Register ties Encode and
 * Decode to one type code, and ToValue wraps a colour for sending.
 */
#include "modes/team/HuntColorType.h"

#include "net/room/wire/Protocol.h"

#include <vector>

namespace Wobbly
{

using Corvid::Network::Protocol;

void HuntColorType::Register()
{
    Protocol::TryRegisterType<Engine::Color>(
        kCode,
        [](const Engine::Color& color)
        {
            const std::array<std::uint8_t, kLength> bytes = Encode(color);
            return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
        },
        [](std::span<const std::uint8_t> payload) { return Decode(payload); });
}

std::array<std::uint8_t, HuntColorType::kLength> HuntColorType::Encode(const Engine::Color& color)
{
    // The channel order r, g, b, a has to match Decode's; offset is shared by the calls and moves
    // on with each.
    std::array<std::uint8_t, kLength> bytes{};
    int offset = 0;
    for (const float channel : {color.r, color.g, color.b, color.a})
        Protocol::Serialize(channel, bytes.data(), offset);
    return bytes;
}

std::optional<Engine::Color> HuntColorType::Decode(std::span<const std::uint8_t> payload)
{
    // Checked before reading, because Deserialize gets a bare pointer without a length.
    if (payload.size() != kLength)
        return std::nullopt;
    float channels[4] = {};
    int offset = 0;
    for (float& channel : channels)
        Protocol::Deserialize(channel, payload.data(), offset);
    return Engine::Color(channels[0], channels[1], channels[2], channels[3]);
}

Corvid::Network::Value HuntColorType::ToValue(const Engine::Color& color)
{
    // The any holds exactly an Engine::Color, the type that Register names.
    return Corvid::Network::Value(Corvid::Network::CustomObject{std::any(color)});
}

} // namespace Wobbly
