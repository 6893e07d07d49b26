#pragma once
// The colour as a remote-call argument of the room protocol: custom type 67, exactly 16 bytes, the
// channels r, g, b, a as big-endian 32-bit floats. A payload of any other length is refused, so a
// phone's short or long payload is never read past its end. Registered once per process by the hunt
// level flow's creation; repeated registrations change nothing.
#include "engine/math/Color.h"
#include "net/room/wire/Value.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace Wobbly
{

class HuntColorType
{
public:
    static constexpr std::uint8_t kCode = 67;
    static constexpr std::size_t kLength = 16;

    static void Register();
    static std::array<std::uint8_t, kLength> Encode(const Engine::Color& color);
    // None for a payload that is not exactly 16 bytes.
    static std::optional<Engine::Color> Decode(std::span<const std::uint8_t> payload);
    // The remote-call argument of a colour.
    static Corvid::Network::Value ToValue(const Engine::Color& color);
};

} // namespace Wobbly
