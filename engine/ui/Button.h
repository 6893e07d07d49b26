#pragma once
// A button: a click on it (press and release over it) raises onClick while it is interactable.
#include "engine/ui/Selectable.h"

namespace Engine
{

class Button : public Selectable, public IPointerClickHandler
{
public:
    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    // As a click would, for tests and scripts.
    void Press();
};

} // namespace Engine
