/*
 * Keeps one process-wide presentation pointer, null until SetCurrent stores one and never deleted
 * here, so callers check Current for null.
 */
#include "gear/core/GearPresentation.h"

namespace Wobbly
{
namespace
{
IGearPresentation*& Registered()
{
    static IGearPresentation* presentation = nullptr;
    return presentation;
}
} // namespace

IGearPresentation* IGearPresentation::Current()
{
    return Registered();
}

void IGearPresentation::SetCurrent(IGearPresentation* presentation)
{
    Registered() = presentation;
}

} // namespace Wobbly
