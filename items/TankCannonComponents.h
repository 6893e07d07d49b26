#pragma once
// Registers the tank cannon and its laser shot.
namespace Wobbly
{
void RegisterTankCannonComponents();
}
