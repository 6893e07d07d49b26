/*
 * Runs the base class's selection before invoking the event, which is created even if nobody has
 * subscribed yet.
 */
#include "ui/hud/TouchSelectableCallBack.h"

namespace Game
{

TouchSelectableCallBack::SelectableEvent& TouchSelectableCallBack::CallBack()
{
    if (!_callBack)
        _callBack = std::make_unique<SelectableEvent>();
    return *_callBack;
}

void TouchSelectableCallBack::Select()
{
    Engine::TouchSelectable::Select();
    CallBack().Invoke(GetSceneObject());
}

} // namespace Game
