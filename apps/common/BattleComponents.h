// Start-up shared by the battle server, the headless client and the host: the component types scenes
// and templates name, the tables read at application load, and the calls every peer's authority allows.
#pragma once

namespace Corvid::Network
{
class RpcAuthority;
}

namespace Wobbly
{
// Every component type of the characters, bots, gear, items and level flows, and the state packers of
// the served gear and items.
void RegisterBattleComponents();
// The medal and appraisal tables.
void LoadBattleTables();
// Phones may instantiate the human character and send their diagnostic heartbeat to everyone.
void AllowPhoneCalls(Corvid::Network::RpcAuthority& authority);
} // namespace Wobbly
