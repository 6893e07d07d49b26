/*
 * Medal and counter steps for the bumper-arena flows, working on whatever character list the
 * caller passes in. The bump count on a character's PlayerWrapper is zeroed at the start and
 * compared with a configured threshold at the end. Medals go to the PlayerBasicInfo behind that
 * wrapper, tagged with the active scene's name.
 */
#include "modes/race/BumpServices.h"

#include "gear/modes/bump/BumpperGenerator.h"
#include "net/objects/facade/SceneManagerHelper.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerBasicInfo.h"
#include "player/roster/PlayerMedal.h"
#include "player/roster/PlayerWrapper.h"

#include <memory>
#include <string>

namespace Wobbly::BumpArena
{
namespace
{
// Null when the character has no roster record or the record has no profile; the pointer is
// borrowed from the record.
PlayerBasicInfo* ProfileOf(const PlayerBase& character)
{
    const std::shared_ptr<PlayerWrapper>& record = character.PlayerWrap();
    return record ? record->BasicInfo().get() : nullptr;
}

const Template::MedalConfiguration* Threshold(uint32_t medal)
{
    return PlayerMedal::GetMedalConfiguration(medal);
}
} // namespace

void Start(BumpperGenerator* generator, const std::vector<PlayerBase*>& characters)
{
    if (generator != nullptr)
        generator->IniBumpperGenerator();
    for (PlayerBase* character : characters)
        if (const std::shared_ptr<PlayerWrapper>& record = character->PlayerWrap())
            record->Level8_13BumpCount = 0;
}

void AwardWaveMedal(int32_t wave, const std::vector<PlayerBase*>& characters)
{
    const Template::MedalConfiguration* row = Threshold(kWaveMedal);
    // Equality, not at least, so later waves do not award it again: with a value of 4, only the
    // end of wave 4 does, the fifth from 0.
    if (row == nullptr || wave != row->Value())
        return;
    const std::string scene = Corvid::Network::SceneManagerHelper::ActiveSceneName();
    for (PlayerBase* character : characters)
        if (PlayerBasicInfo* profile = ProfileOf(*character))
            profile->Medals.AddMedal(kWaveMedal, scene);
}

void AwardEndMedals(const std::vector<PlayerBase*>& characters)
{
    const Template::MedalConfiguration* taker = Threshold(kBumpTakerMedal);
    const std::string scene = Corvid::Network::SceneManagerHelper::ActiveSceneName();
    for (PlayerBase* character : characters)
    {
        PlayerBasicInfo* profile = ProfileOf(*character);
        if (profile == nullptr)
            continue;
        profile->Medals.AddMedal(kSurvivorMedal, scene);
        // PlayerWrap() cannot be null here, since the profile was reached through it. With a
        // threshold of 10, a count of 10 earns the medal and 9 does not.
        if (taker != nullptr && character->PlayerWrap()->Level8_13BumpCount >= taker->Value())
            profile->Medals.AddMedal(kBumpTakerMedal, scene);
    }
}

} // namespace Wobbly::BumpArena
