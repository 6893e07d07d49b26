#include "engine/math/Quaternion.h"

namespace Engine
{

namespace
{

// Wraps degrees into [0, 360).
double WrapDegrees(double deg)
{
    deg = std::fmod(deg, 360.0);
    if (deg < 0.0)
        deg += 360.0;
    if (deg >= 360.0)
        deg -= 360.0;
    return deg;
}

float WrapDegreesToFloat(double deg)
{
    float f = static_cast<float>(WrapDegrees(deg));
    // A value just below 360 may round up to 360.0f in float.
    return (f >= 360.0f || f == 0.0f) ? 0.0f : f; // also turns -0 into +0
}

} // namespace

Vector3 Quaternion::EulerAngles() const
{
    // In double: asin/atan2 near the poles (x = +-90) lose most of their float precision.
    double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (n == 0.0)
        return Vector3::Zero();
    double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
    // Rotation matrix elements (row, column) of the unit quaternion.
    double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    double m01 = 2.0 * (qx * qy - qw * qz);
    double m02 = 2.0 * (qx * qz + qw * qy);
    double m10 = 2.0 * (qx * qy + qw * qz);
    double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    double m12 = 2.0 * (qy * qz - qw * qx);
    double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    // R = Ry * Rx * Rz gives m12 = -sin(x), (m02, m22) = cos(x) (sin y, cos y),
    // (m10, m11) = cos(x) (sin z, cos z).
    double cosX = std::sqrt(m10 * m10 + m11 * m11);
    double ex, ey, ez;
    if (cosX > 1e-6)
    {
        ex = std::atan2(-m12, cosX);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    }
    else
    {
        // Gimbal lock (x = +-90): only y -+ z is defined; put it all into y.
        double sinX = -m12 > 0.0 ? 1.0 : -1.0;
        ex = sinX * 1.5707963267948966;
        ey = std::atan2(sinX * m01, m00);
        ez = 0.0;
    }
    constexpr double toDeg = 57.295779513082320876798;
    return {WrapDegreesToFloat(ex * toDeg), WrapDegreesToFloat(ey * toDeg), WrapDegreesToFloat(ez * toDeg)};
}

} // namespace Engine
