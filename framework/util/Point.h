#pragma once
#include "framework/text/StringFormat.h"

#include <cstdint>
#include <string>

namespace FrameWork::Utils
{

struct Point
{
    int32_t X = 0;
    int32_t Y = 0;

    friend Point operator+(const Point& a, const Point& b) { return {a.X + b.X, a.Y + b.Y}; }
    friend Point operator-(const Point& a, const Point& b) { return {a.X - b.X, a.Y - b.Y}; }
    // The dot product.
    friend float operator*(const Point& a, const Point& b)
    {
        return static_cast<float>(a.X * b.X + a.Y * b.Y);
    }
    friend Point operator*(const Point& a, int32_t b) { return {a.X * b, a.Y * b}; }

    std::string ToString() const { return Format("({0},{1})", X, Y); }
};

} // namespace FrameWork::Utils
