#include "player/items/ItemSlotServices.h"

namespace Wobbly
{
namespace
{
IItemRules* gRules = nullptr;
IItemSlotWorld* gWorld = nullptr;
IItemSlotPresentation* gPresentation = nullptr;
} // namespace

IItemRules* IItemRules::Current()
{
    return gRules;
}

void IItemRules::SetCurrent(IItemRules* rules)
{
    gRules = rules;
}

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
