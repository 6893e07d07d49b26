/*
 * Keeps one process-wide pointer to the race presentation, not owned here and null until one is
 * installed.
 */
#include "modes/race/RaceServices.h"

namespace Wobbly
{
namespace
{
IRacePresentation* gPresentation = nullptr;
}

IRacePresentation* IRacePresentation::Current()
{
    return gPresentation;
}

void IRacePresentation::SetCurrent(IRacePresentation* presentation)
{
    gPresentation = presentation;
}

} // namespace Wobbly
