#pragma once
// Registers the character's component types under the names character templates use, and tells the
// network layer how to recognise a human character.
namespace Wobbly
{

void RegisterCharacterComponents();

} // namespace Wobbly
