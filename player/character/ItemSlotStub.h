#pragma once
// The item slot of a character template until the items' slot takes its place: it holds no item, so
// ending every item effect does nothing.
#include "engine/scene/Component.h"
#include "player/character/CharacterServices.h"

namespace Wobbly
{

class ItemSlotStub : public Engine::Component, public ICharacterItemSlot
{
public:
    void EndAllItemEffects() override {}
};

} // namespace Wobbly
