/*
 * Keeps one process-wide pointer to the presentation, which is null until one is set and is never
 * deleted here.
 */
#include "modes/race/EliminationServices.h"

namespace Wobbly
{
namespace
{
IEliminationPresentation* gPresentation = nullptr;
}

IEliminationPresentation* IEliminationPresentation::Current()
{
    return gPresentation;
}

void IEliminationPresentation::SetCurrent(IEliminationPresentation* presentation)
{
    gPresentation = presentation;
}

} // namespace Wobbly
