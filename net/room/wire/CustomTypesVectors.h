#pragma once

#include <cstdint>

namespace Corvid::Network
{

// The library's own custom types: 2D vector 'W', 3D vector 'V', quaternion 'Q' (w, x, y, z).
class CustomTypesVectors
{
public:
    static constexpr std::uint8_t Vector2Code = 87;
    static constexpr std::uint8_t Vector3Code = 86;
    static constexpr std::uint8_t QuaternionCode = 81;

    // Registers the three types; repeated calls change nothing.
    static void Register();
};

} // namespace Corvid::Network
