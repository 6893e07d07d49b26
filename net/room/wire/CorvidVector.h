#pragma once

namespace Corvid::Network
{

// The networking library's own small math records, carried by remote calls and events.
struct CorvidVector2
{
    float x = 0, y = 0;
    bool operator==(const CorvidVector2&) const = default;
};

struct CorvidVector3
{
    float x = 0, y = 0, z = 0;
    bool operator==(const CorvidVector3&) const = default;
};

struct CorvidQuaternion
{
    float x = 0, y = 0, z = 0, w = 1;
    bool operator==(const CorvidQuaternion&) const = default;
};

} // namespace Corvid::Network
