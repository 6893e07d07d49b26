#pragma once
// Linear RGBA colour with float channels in [0, 1] (not clamped), and a byte-per-channel Color32.
#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"

#include <cassert>
#include <cstdint>

namespace Engine
{

struct Color
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a) : r(r), g(g), b(b), a(a) {}
    constexpr Color(float r, float g, float b) : r(r), g(g), b(b), a(1.0f) {}

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color Yellow() { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }
    static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color Grey() { return Gray(); }

    float& operator[](int index)
    {
        assert(index >= 0 && index < 4);
        switch (index)
        {
        case 0:
            return r;
        case 1:
            return g;
        case 2:
            return b;
        default:
            return a;
        }
    }
    float operator[](int index) const { return const_cast<Color&>(*this)[index]; }

    // Exact per-component comparison.
    friend constexpr bool operator==(Color x, Color y)
    {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
    friend constexpr bool operator!=(Color x, Color y) { return !(x == y); }
    friend constexpr Color operator+(Color x, Color y)
    {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    friend constexpr Color operator-(Color x, Color y)
    {
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    friend constexpr Color operator*(Color x, Color y)
    {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    friend constexpr Color operator*(Color x, float d) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
    friend constexpr Color operator*(float d, Color x) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
    friend constexpr Color operator/(Color x, float d) { return {x.r / d, x.g / d, x.b / d, x.a / d}; }

    // t is clamped.
    static Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
    static constexpr Color LerpUnclamped(Color x, Color y, float t)
    {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }

    // Same colour with another alpha.
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    float MaxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

    constexpr explicit operator Vector4() const { return {r, g, b, a}; }
    static constexpr Color FromVector4(Vector4 v) { return {v.x, v.y, v.z, v.w}; }

    // Hue, saturation and value in [0, 1] to RGB (alpha 1).
    static Color HSVToRGB(float h, float s, float v)
    {
        if (s == 0.0f)
            return {v, v, v, 1.0f};
        h = Mathf::Repeat(h, 1.0f) * 6.0f;
        int sector = Mathf::FloorToInt(h);
        float f = h - static_cast<float>(sector);
        float p = v * (1.0f - s);
        float q = v * (1.0f - s * f);
        float t = v * (1.0f - s * (1.0f - f));
        switch (sector % 6)
        {
        case 0:
            return {v, t, p, 1.0f};
        case 1:
            return {q, v, p, 1.0f};
        case 2:
            return {p, v, t, 1.0f};
        case 3:
            return {p, q, v, 1.0f};
        case 4:
            return {t, p, v, 1.0f};
        default:
            return {v, p, q, 1.0f};
        }
    }
    static void RGBToHSV(Color c, float& h, float& s, float& v)
    {
        float max = c.MaxColorComponent();
        float min = Mathf::Min(Mathf::Min(c.r, c.g), c.b);
        float delta = max - min;
        v = max;
        s = max > 0.0f ? delta / max : 0.0f;
        if (delta <= 0.0f)
        {
            h = 0.0f;
            return;
        }
        if (max == c.r)
            h = (c.g - c.b) / delta;
        else if (max == c.g)
            h = 2.0f + (c.b - c.r) / delta;
        else
            h = 4.0f + (c.r - c.g) / delta;
        h /= 6.0f;
        if (h < 0.0f)
            h += 1.0f;
    }
};

// 8 bits per channel. Conversion from Color clamps to [0, 1] and rounds (half to even).
struct Color32
{
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : r(r), g(g), b(b), a(a) {}
    explicit Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    constexpr explicit operator Color() const { return ToColor(); }

    friend constexpr bool operator==(Color32 x, Color32 y)
    {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
    friend constexpr bool operator!=(Color32 x, Color32 y) { return !(x == y); }

    static uint8_t ToByte(float f) { return static_cast<uint8_t>(Mathf::Round(Mathf::Clamp01(f) * 255.0f)); }
};

} // namespace Engine
