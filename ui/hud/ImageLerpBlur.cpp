/*
 * Copies the component's value into its image's material each frame, skipping a missing image or
 * material.
 */
#include "ui/hud/ImageLerpBlur.h"

#include "engine/rendering/Material.h"
#include "engine/ui/Image.h"

void ImageLerpBlur::OnFrame()
{
    const Engine::Image* image = GetComponent<Engine::Image>();
    if (image != nullptr && image->material != nullptr)
        image->material->SetFloat("_BlurStrength", Shader_float);
}
