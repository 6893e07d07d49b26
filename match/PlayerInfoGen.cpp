#include "match/PlayerInfoGen.h"

#include "engine/services/Random.h"
#include "framework/config/AppConfig.h"
#include "framework/util/NameGenerate.h"
#include "match/GameMediator.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"

#include <unordered_set>

namespace Wobbly
{
namespace
{
struct Counters
{
    uint64_t nextUser = PlayerInfoGen::FirstUserUid;
    uint64_t nextBot = PlayerInfoGen::FirstBotUid;
    // Every nick name given out: a bot that left keeps its name to itself for the rest of the battle.
    std::unordered_set<std::string> givenNicks;
};

Counters& Next()
{
    static Counters counters;
    return counters;
}
} // namespace

PlayerBasicInfo PlayerInfoGen::GenPlayerInfo(bool isAI)
{
    const AppConfig* config = AppConfig::Instance();
    const bool guide = config != nullptr && config->IsNewUserGuide;
    PlayerBasicInfo profile;
    if (isAI)
        profile.UID = Next().nextBot++;
    else if (guide)
        profile.UID = GameMediator::UserId();
    else
        profile.UID = Next().nextUser++;
    profile.Gender = static_cast<uint32_t>(Engine::Random::Range(1, 3));
    profile.NickName = UniqueNickName();
    profile.QuitTime = 0;
    profile.IsAI = isAI;
    profile.State = PlayerState::Playing;
    profile.RoleId = guide ? 10u : static_cast<uint32_t>(10 * Engine::Random::Range(1, 4));
    return profile;
}

bool PlayerInfoGen::NickHeldInBattle(const std::string& nick)
{
    const PlayerManager* roster = PlayerManager::Instance();
    if (roster == nullptr)
        return false;
    for (const PlayerManager::Entry& entry : roster->CachedPlayerDict())
    {
        const std::shared_ptr<PlayerBasicInfo>& profile = entry.wrapper->BasicInfo();
        if (profile && profile->NickName == nick)
            return true;
    }
    return false;
}

std::string PlayerInfoGen::UniqueNickName()
{
    return UniqueNickName(
        [] { return FrameWork::Utils::NameGenerate::GenerateSurname(Engine::Random::NextUInt()); });
}

std::string PlayerInfoGen::UniqueNickName(const std::function<std::string()>& draw)
{
    std::unordered_set<std::string>& given = Next().givenNicks;
    const auto taken = [&given](const std::string& nick)
    { return given.contains(nick) || NickHeldInBattle(nick); };
    std::string nick = draw();
    for (int i = 1; i < kNickDraws && taken(nick); ++i)
        nick = draw();
    if (taken(nick))
    {
        const std::string base = nick;
        for (int n = 2; taken(nick); ++n)
            nick = base + std::to_string(n);
    }
    given.insert(nick);
    return nick;
}

void PlayerInfoGen::Reset()
{
    Next() = Counters{};
}

} // namespace Wobbly
