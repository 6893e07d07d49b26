/*
 * Keeps one process-wide pointer to the installed presentation, null until one is set, without
 * owning it.
 */
#include "modes/field/ItemBattlePresentation.h"

namespace Wobbly
{
namespace
{
IItemBattlePresentation* gPresentation = nullptr;
}

IItemBattlePresentation* IItemBattlePresentation::Current()
{
    return gPresentation;
}

void IItemBattlePresentation::SetCurrent(IItemBattlePresentation* presentation)
{
    gPresentation = presentation;
}

} // namespace Wobbly
