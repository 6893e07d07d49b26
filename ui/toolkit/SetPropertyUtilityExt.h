#pragma once
// Change-detecting setters: they store the new value and say whether it differed.
#include "engine/math/Color.h"

#include <memory>

namespace FrameWork::UI
{

class SetPropertyUtilityExt
{
public:
    static bool SetColor(Engine::Color& current, Engine::Color value)
    {
        if (current.r == value.r && current.g == value.g && current.b == value.b && current.a == value.a)
            return false;
        current = value;
        return true;
    }

    // References: false when both are none or the same object.
    template <class T> static bool SetClass(std::shared_ptr<T>& current, std::shared_ptr<T> value)
    {
        if (current == value)
            return false;
        current = std::move(value);
        return true;
    }
    template <class T> static bool SetClass(T*& current, T* value)
    {
        if (current == value)
            return false;
        current = value;
        return true;
    }
};

} // namespace FrameWork::UI
