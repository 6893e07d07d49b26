#pragma once

namespace Wobbly
{

// "BombChange", "SetItemNum", "ItemBoxManager", "ItemBoxAddManager", "RandomCreatItem",
// "CreatePropPoint".
void RegisterItemBattleBoxComponents();

} // namespace Wobbly
