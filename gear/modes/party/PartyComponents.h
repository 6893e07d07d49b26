#pragma once

namespace Wobbly
{

// The party modes' gear under the names levels give them.
void RegisterPartyComponents();

} // namespace Wobbly
