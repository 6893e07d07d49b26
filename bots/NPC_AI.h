#pragma once
// A character placed in a level scene that looks like a player but takes no part in the battle: on the
// battle server it gets a generated bot profile with role 1 and an avatar, the clients get the profile,
// and nothing else (no roster entry, no team flag). Main thread only.
#include "player/character/Player_AI.h"

#include <cstdint>

namespace Wobbly
{

class NPC_AI : public Player_AI
{
public:
    static constexpr uint32_t kRoleId = 1;

    void OnStartServer() override;
    void OnStartClient() override {}
    void SetTeamFlag(int32_t index) override { (void)index; }
    void HideFlags() override {}

    CORVID_RPC_CLASS(NPC_AI, Player_AI)
};

} // namespace Wobbly
