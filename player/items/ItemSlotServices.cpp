#include "player/items/ItemSlotServices.h"

namespace Wobbly
{
namespace
{
IItemSlotWorld* gWorld = nullptr;
IItemSlotPresentation* gPresentation = nullptr;
} // namespace

IItemSlotWorld* IItemSlotWorld::Current()
{
    return gWorld;
}

void IItemSlotWorld::SetCurrent(IItemSlotWorld* world)
{
    gWorld = world;
}

IItemSlotPresentation* IItemSlotPresentation::Current()
{
    return gPresentation;
}

void IItemSlotPresentation::SetCurrent(IItemSlotPresentation* presentation)
{
    gPresentation = presentation;
}

} // namespace Wobbly
