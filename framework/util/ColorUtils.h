#pragma once
#include "engine/math/Color.h"

#include <cstdint>

namespace FrameWork::Utils
{

class ColorUtils
{
public:
    static constexpr int64_t _redA = 0xFF000000;
    static constexpr int64_t _greenA = 0xFF0000;
    static constexpr int64_t _blueA = 0xFF00;
    static constexpr int64_t _alphaA = 0xFF;

    // The colour of a 0xRRGGBBAA value, each byte divided by 255.
    static Engine::Color Parse(int64_t hexColor)
    {
        return {static_cast<float>((hexColor & _redA) >> 24) / 255.0f,
                static_cast<float>((hexColor & _greenA) >> 16) / 255.0f,
                static_cast<float>((hexColor & _blueA) >> 8) / 255.0f,
                static_cast<float>(hexColor & _alphaA) / 255.0f};
    }
};

} // namespace FrameWork::Utils
