#pragma once
// Lays out a row of equal arrow cells (its children) inside its parent's width: when enabled, the cells
// that do not fit (with `padding` of overhang) are hidden from the last one back, and a row narrower than
// the free width is centred in it. Disabling moves the row back; hidden cells stay hidden.
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine
{
class RectTransform;
}

class ArrowDevider : public Engine::Component
{
public:
    float length = 0.0f;
    float padding = 10.0f;
    float cellWidth = 50.0f;
    Engine::Ref<Engine::RectTransform> rect;
    Engine::Vector2 originalPosition;
    float delta = 0.0f;
    int32_t index = 0;
    Engine::Vector2 position;

    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;
};
