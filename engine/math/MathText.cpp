#include "engine/math/MathText.h"

#include <cstdio>
#include <ostream>

namespace Engine
{

namespace
{

std::string Join(const float* values, int count, int decimals)
{
    std::string out = "(";
    char buf[64];
    for (int i = 0; i < count; ++i)
    {
        std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(values[i]));
        if (i > 0)
            out += ", ";
        out += buf;
    }
    out += ")";
    return out;
}

std::string Full(const float* values, int count)
{
    std::string out = "(";
    char buf[64];
    for (int i = 0; i < count; ++i)
    {
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(values[i]));
        if (i > 0)
            out += ", ";
        out += buf;
    }
    out += ")";
    return out;
}

} // namespace

std::string ToString(Vector2 v, int decimals)
{
    float f[] = {v.x, v.y};
    return Join(f, 2, decimals);
}
std::string ToString(Vector3 v, int decimals)
{
    float f[] = {v.x, v.y, v.z};
    return Join(f, 3, decimals);
}
std::string ToString(Vector4 v, int decimals)
{
    float f[] = {v.x, v.y, v.z, v.w};
    return Join(f, 4, decimals);
}
std::string ToString(Quaternion q, int decimals)
{
    float f[] = {q.x, q.y, q.z, q.w};
    return Join(f, 4, decimals);
}
std::string ToString(Color c, int decimals)
{
    float f[] = {c.r, c.g, c.b, c.a};
    return "RGBA" + Join(f, 4, decimals);
}
std::string ToString(const Rect& r, int decimals)
{
    char buf[160];
    std::snprintf(buf, sizeof buf, "(x:%.*f, y:%.*f, width:%.*f, height:%.*f)", decimals, double(r.x),
                  decimals, double(r.y), decimals, double(r.width), decimals, double(r.height));
    return buf;
}
std::string ToString(const Bounds& b, int decimals)
{
    return "Center: " + ToString(b.center, decimals) + ", Extents: " + ToString(b.extents, decimals);
}
std::string ToString(const Ray& r, int decimals)
{
    return "Origin: " + ToString(r.Origin(), decimals) + ", Dir: " + ToString(r.Direction(), decimals);
}
std::string ToString(const Matrix4x4& m, int decimals)
{
    std::string out;
    for (int row = 0; row < 4; ++row)
    {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%.*f\t%.*f\t%.*f\t%.*f\n", decimals, double(m(row, 0)), decimals,
                      double(m(row, 1)), decimals, double(m(row, 2)), decimals, double(m(row, 3)));
        out += buf;
    }
    return out;
}

std::ostream& operator<<(std::ostream& os, Vector2 v)
{
    float f[] = {v.x, v.y};
    return os << Full(f, 2);
}
std::ostream& operator<<(std::ostream& os, Vector3 v)
{
    float f[] = {v.x, v.y, v.z};
    return os << Full(f, 3);
}
std::ostream& operator<<(std::ostream& os, Vector4 v)
{
    float f[] = {v.x, v.y, v.z, v.w};
    return os << Full(f, 4);
}
std::ostream& operator<<(std::ostream& os, Quaternion q)
{
    float f[] = {q.x, q.y, q.z, q.w};
    return os << Full(f, 4);
}
std::ostream& operator<<(std::ostream& os, Color c)
{
    float f[] = {c.r, c.g, c.b, c.a};
    return os << "RGBA" << Full(f, 4);
}
std::ostream& operator<<(std::ostream& os, const Rect& r)
{
    float f[] = {r.x, r.y, r.width, r.height};
    return os << "Rect" << Full(f, 4);
}
std::ostream& operator<<(std::ostream& os, const Bounds& b)
{
    return os << "Bounds(center " << b.center << ", extents " << b.extents << ")";
}
std::ostream& operator<<(std::ostream& os, const Ray& r)
{
    return os << "Ray(origin " << r.Origin() << ", direction " << r.Direction() << ")";
}
std::ostream& operator<<(std::ostream& os, const Matrix4x4& m)
{
    os << "Matrix4x4[";
    for (int row = 0; row < 4; ++row)
        os << (row ? "; " : "") << m.GetRow(row);
    return os << "]";
}

} // namespace Engine
