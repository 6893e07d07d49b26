#pragma once
// A selectable of the touch-gesture package that reports a finger's selection, and the preview image's
// taps, with its own object.
#include "engine/ui/TouchGestures.h"
#include "engine/ui/UIEvent.h"

#include <memory>

namespace Game
{

class TouchSelectableCallBack : public Engine::TouchSelectable
{
public:
    using SelectableEvent = Engine::UIEvent<Engine::SceneObject*>;

    // Made on first use.
    SelectableEvent& CallBack();
    void Select() override;

private:
    std::unique_ptr<SelectableEvent> _callBack;
};

} // namespace Game
