#include "net/objects/sync/PackBlend.h"

#include <cmath>
#include <limits>

// The build gives this file -ffp-contract=off; Clang also honours the pragma.
#ifdef __clang__
#pragma STDC FP_CONTRACT OFF
#endif

namespace Corvid::Network::PackBlend
{

float Float(float a, float b, float t)
{
    const float d = b - a;
    const float p = d * t;
    return a + p;
}

double Double(double a, double b, double t)
{
    const double d = b - a;
    const double p = d * t;
    return a + p;
}

int32_t Int(int32_t a, int32_t b, float t)
{
    const auto d = static_cast<int32_t>(static_cast<uint32_t>(b) - static_cast<uint32_t>(a));
    const float p = static_cast<float>(d) * t;
    const float r = p + static_cast<float>(a);
    if (std::isnan(r))
        return 0;
    // 2^31 is the first float above the range; -2^31 is its lowest value exactly.
    if (r >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (r <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

} // namespace Corvid::Network::PackBlend
