#pragma once

namespace Wobbly
{

// Registers the capture gear with the component registry under the names level scenes use.
void RegisterCaptureComponents();

} // namespace Wobbly
