#pragma once
// Registers the items that change a character's state: dash, flight, hide, see-through, electric
// shield, ice, ink bottle and thunder cloud.
namespace Wobbly
{
void RegisterStatusItemComponents();
}
