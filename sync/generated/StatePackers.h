#pragma once
// The start-up registration of the state packers: one Pack_X.h per served class (its field table and
// the Pack_X / PackFrame_X names), and the one function that enters every record in the registry.
// A new served class adds its header here, one line to DeclareStatePackers and one to RegisterStatePackers.

namespace Wobbly
{

// Enters the packing record of every served class; later calls do nothing. The battle programs call it
// once at start-up, before the first networked object is made.
void RegisterStatePackers();
// Makes every packer known by its name ("Pack_" + the class's simple name) without registering it.
void DeclareStatePackers();

} // namespace Wobbly
