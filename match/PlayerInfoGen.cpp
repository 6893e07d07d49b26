#include "match/PlayerInfoGen.h"

#include "engine/services/Random.h"
#include "framework/config/AppConfig.h"
#include "framework/util/NameGenerate.h"
#include "match/GameMediator.h"

namespace Wobbly
{
namespace
{
struct Counters
{
    uint64_t nextUser = PlayerInfoGen::FirstUserUid;
    uint64_t nextBot = PlayerInfoGen::FirstBotUid;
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
    profile.NickName = FrameWork::Utils::NameGenerate::GenerateSurname(Engine::Random::NextUInt());
    profile.QuitTime = 0;
    profile.IsAI = isAI;
    profile.State = PlayerState::Playing;
    profile.RoleId = guide ? 10u : static_cast<uint32_t>(10 * Engine::Random::Range(1, 4));
    return profile;
}

void PlayerInfoGen::Reset()
{
    Next() = Counters{};
}

} // namespace Wobbly
