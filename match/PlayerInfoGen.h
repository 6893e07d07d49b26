#pragma once
// Profiles of generated participants: bots from uid 200 and, without the backend, users from uid 100
// (in the new-user guide the user is the session's). Main thread only.
#include "player/roster/PlayerBasicInfo.h"

#include <cstdint>

namespace Wobbly
{

class PlayerInfoGen
{
public:
    static constexpr uint64_t FirstUserUid = 100;
    static constexpr uint64_t FirstBotUid = 200;

    // Gender 1 or 2, a generated nick name, state Playing, role 10, 20 or 30 (10 in the guide).
    static PlayerBasicInfo GenPlayerInfo(bool isAI);
    // Back to the first uids; for tests.
    static void Reset();
};

} // namespace Wobbly
