#pragma once
// Registers the item battle's grid bombs: the bomb item, the bomb, its cells and its protection.
namespace Wobbly
{
void RegisterUnLtdBombComponents();
}
