/*
 * Awards arena medals by walking the playing characters and adding to each one's profile. Both
 * entry points share that walk and read their thresholds from the medal configuration.
 */
#include "modes/team/BumpArenaMedals.h"

#include "net/objects/facade/SceneManagerHelper.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerMedal.h"
#include "player/roster/PlayerWrapper.h"

#include <string>

namespace Wobbly::BumpArenaMedals
{
namespace
{
template <class F> void EachPlaying(F award)
{
    PlayerManager* roster = PlayerManager::Instance();
    if (roster == nullptr)
        return;
    const std::string sceneName = Corvid::Network::SceneManagerHelper::ActiveSceneName();
    for (PlayerBase* character : roster->PlayingPlayerList())
    {
        // A character without a record or profile is passed over, so the award may use BasicInfo
        // without a test.
        const std::shared_ptr<PlayerWrapper>& record = character->PlayerWrap();
        if (record && record->BasicInfo())
            award(*record, sceneName);
    }
}
} // namespace

void AwardWaveMedal(int32_t wave)
{
    const Template::MedalConfiguration* threshold = PlayerMedal::GetMedalConfiguration(kWaveMedal);
    // Needs an exact match: with a threshold of 5, waves 4 and 6 give nothing.
    if (threshold == nullptr || wave != threshold->Value())
        return;
    EachPlaying([](PlayerWrapper& record, const std::string& scene)
                { record.BasicInfo()->Medals.AddMedal(kWaveMedal, scene); });
}

void AwardArenaEndMedals()
{
    const Template::MedalConfiguration* bumps = PlayerMedal::GetMedalConfiguration(kBumpCountMedal);
    EachPlaying(
        [bumps](PlayerWrapper& record, const std::string& scene)
        {
            record.BasicInfo()->Medals.AddMedal(kArenaEndMedal, scene);
            // Without a configuration for medal 15 the end medal still goes out. With a threshold
            // of 3, the third bump is enough.
            if (bumps != nullptr && record.Level8_13BumpCount >= bumps->Value())
                record.BasicInfo()->Medals.AddMedal(kBumpCountMedal, scene);
        });
}

} // namespace Wobbly::BumpArenaMedals
