#pragma once
// Registers the toolkit's and the battle interface's small components under the names templates and
// scenes use.
namespace FrameWork::UI
{
void RegisterToolkitComponents();
}
