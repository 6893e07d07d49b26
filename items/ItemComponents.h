#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "items/ItemManager.h"

namespace Wobbly
{

// Registers the item components under the names templates and levels use, enters their remote calls
// and installs the item catalogue the item slot reaches (the level's item manager and the gear factory).
void RegisterItemComponents();

// An item class: a component whose template fields the item manager reads as an item's.
template <class T> void RegisterItem(const char* name)
{
    Engine::ComponentRegistry::Register<T>(name);
    ItemManager::RegisterItemClass(name);
}

} // namespace Wobbly
