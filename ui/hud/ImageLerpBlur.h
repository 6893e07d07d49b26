#pragma once
// Drives the "_BlurStrength" of its image's material from Shader_float every frame, so animating the
// value animates the blur.
#include "engine/scene/Component.h"

class ImageLerpBlur : public Engine::Component
{
public:
    float Shader_float = 0.0f;

    void OnFrame() override;
};
