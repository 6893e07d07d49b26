/*
 * Keeps one process-wide pointer to the item display, not owned and null until SetCurrent is
 * called.
 */
#include "items/ItemPresentation.h"

namespace Wobbly
{
namespace
{
IItemPresentation* gPresentation = nullptr;
}

IItemPresentation* IItemPresentation::Current()
{
    return gPresentation;
}

void IItemPresentation::SetCurrent(IItemPresentation* presentation)
{
    gPresentation = presentation;
}

} // namespace Wobbly
