#pragma once
// Registers the item slot, the reset behaviours, the save points and the reset volumes under the
// names character templates and level scenes use.
namespace Wobbly
{

void RegisterItemSlotAndRespawnComponents();

} // namespace Wobbly
