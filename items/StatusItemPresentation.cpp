/*
 * Holds one process-wide pointer, null until SetCurrent, without owning it; callers must check for
 * null.
 */
#include "items/StatusItemPresentation.h"

namespace Wobbly
{

namespace
{
IStatusItemPresentation* current = nullptr;
}

IStatusItemPresentation* IStatusItemPresentation::Current()
{
    return current;
}

void IStatusItemPresentation::SetCurrent(IStatusItemPresentation* presentation)
{
    current = presentation;
}

} // namespace Wobbly
