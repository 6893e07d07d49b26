/*
 * Saves the position once, then overwrites moves each frame; rotation and scale stay free.
 */
#include "gear/core/KeepPosition.h"

#include "engine/scene/Transform.h"

namespace Wobbly
{

void KeepPosition::OnCreated()
{
    originalPosition = GetTransform()->Position();
}

void KeepPosition::OnFrame()
{
    GetTransform()->SetPosition(originalPosition);
}

} // namespace Wobbly
