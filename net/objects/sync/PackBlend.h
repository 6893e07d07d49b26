#pragma once
// Blending of the numeric fields of two frames, in single precision and with every operation rounded
// on its own: this code is compiled with floating-point contraction off (no fused multiply-add), so
// every platform, phones included, computes the same bits.
#include <cstdint>

namespace Corvid::Network::PackBlend
{

// d = b - a, p = d * t, a + p.
float Float(float a, float b, float t);
double Double(double a, double b, double t);
// The wrapping 32-bit difference, float(d) * t + float(a), truncated toward zero; beyond the int32
// range it saturates at the nearer limit, NaN gives 0.
int32_t Int(int32_t a, int32_t b, float t);

} // namespace Corvid::Network::PackBlend
