#pragma once
// Profiles of generated participants: bots from uid 200 and, without the backend, users from uid 100
// (in the new-user guide the user is the session's). Their nick names are unique within the battle, so
// that a result table never shows two rows of one name. Main thread only.
#include "player/roster/PlayerBasicInfo.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Wobbly
{

class PlayerInfoGen
{
public:
    static constexpr uint64_t FirstUserUid = 100;
    static constexpr uint64_t FirstBotUid = 200;

    // Redraws of a taken nick name before a number is added to the last draw.
    static constexpr int kNickDraws = 8;

    // Gender 1 or 2, a generated nick name, state Playing, role 10, 20 or 30 (10 in the guide).
    static PlayerBasicInfo GenPlayerInfo(bool isAI);
    // A generated nick name that no participant holds and no generated profile of this battle had.
    static std::string UniqueNickName();
    // The same over a chosen draw: redrawn while taken, then the last draw with 2, 3, ... appended.
    static std::string UniqueNickName(const std::function<std::string()>& draw);
    // Whether a participant in the roster has that nick name.
    static bool NickHeldInBattle(const std::string& nick);
    // Back to the first uids and no nick names given; for tests.
    static void Reset();
};

} // namespace Wobbly
