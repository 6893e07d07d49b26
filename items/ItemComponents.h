#pragma once

namespace Wobbly
{

// Registers the item components under the names templates and levels use, enters their remote calls
// and installs the item catalogue the item slot reaches (the level's item manager and the gear factory).
void RegisterItemComponents();

} // namespace Wobbly
