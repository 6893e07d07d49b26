#pragma once
// Registers the walker's component types under the names character templates use.
namespace Wobbly
{

void RegisterWalkerComponents();

} // namespace Wobbly
