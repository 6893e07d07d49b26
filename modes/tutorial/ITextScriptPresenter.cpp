/*
 * Keeps the current presenter in one function-local slot, built on first use, so that instance()
 * and SetInstance() can be called in either order.
 */
#include "modes/tutorial/ITextScriptPresenter.h"

#include "engine/scene/InstanceSlot.h"

namespace Wobbly
{
namespace
{
Engine::InstanceSlot<ITextScriptPresenter>& Slot()
{
    static Engine::InstanceSlot<ITextScriptPresenter> slot;
    return slot;
}
} // namespace

ITextScriptPresenter* ITextScriptPresenter::instance()
{
    return Slot().Get();
}

void ITextScriptPresenter::SetInstance(ITextScriptPresenter* presenter)
{
    Slot().Set(presenter);
}

} // namespace Wobbly
