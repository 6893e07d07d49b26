#pragma once
// Registers the interface components under the names templates and scenes use.
namespace Engine
{
void RegisterUIComponents();
}
