#pragma once
// The looks and sounds level gear writes, as a small interface: the engine has no renderer, material or
// audio source yet, so gear names its renderer and sound components by reference and hands the values
// here. A phone's presentation registers itself; a battle server has none and the calls are skipped.
#include "engine/math/Vector4.h"

#include <string_view>

namespace Engine
{
class Component;
}

namespace Wobbly
{

class IGearPresentation
{
public:
    virtual ~IGearPresentation() = default;
    // A vector property of the renderer's material ("_Tilling" of a fan).
    virtual void SetMaterialVector(Engine::Component& renderer, std::string_view property,
                                   Engine::Vector4 value) = 0;
    // The volume of an audio source.
    virtual void SetVolume(Engine::Component& audioSource, float volume) = 0;

    static IGearPresentation* Current();
    static void SetCurrent(IGearPresentation* presentation);
};

} // namespace Wobbly
