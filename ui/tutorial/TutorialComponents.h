#pragma once
// Registers the tutorial presenter, intro text and gesture widgets under the names templates use.
namespace Wobbly
{
void RegisterTutorialComponents();
}
