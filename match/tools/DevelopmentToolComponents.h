#pragma once
// The components of test scenes under the names the scenes use.
namespace Wobbly
{
void RegisterDevelopmentToolComponents();
} // namespace Wobbly
