#pragma once
// Registers the gear framework's component types under the names level scenes and templates use.
namespace Wobbly
{

void RegisterGearComponents();

} // namespace Wobbly
