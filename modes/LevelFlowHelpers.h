#pragma once
// Small lookups every level flow makes: the roster's playing characters, a character's profile, whether
// it is a phone's human, the grade name the appraisal record keeps, the active scene's name.
#include "net/objects/facade/SceneManagerHelper.h"
#include "player/character/Player.h"
#include "player/character/PlayerBase.h"
#include "player/roster/Appraise.h"
#include "player/roster/PlayerBasicInfo.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"

#include <memory>
#include <string>
#include <vector>

namespace Wobbly::LevelFlow
{

using Profile = std::shared_ptr<PlayerBasicInfo>;

inline std::vector<PlayerBase*> Playing(PlayerManager* roster)
{
    return roster != nullptr ? roster->PlayingPlayerList() : std::vector<PlayerBase*>();
}

inline Profile ProfileOf(const PlayerBase& character)
{
    const std::shared_ptr<PlayerWrapper>& record = character.PlayerWrap();
    return record ? record->BasicInfo() : nullptr;
}

inline bool IsHuman(PlayerBase& character)
{
    return dynamic_cast<Player*>(&character) != nullptr;
}

// The grade's name as the level's appraisal record keeps it ("SS", not the display form "S+").
inline std::string GradeName(Appraise grade)
{
    return grade == Appraise::SS ? std::string("SS") : AppraiseEnumExt::ToString(grade);
}

inline std::string ActiveSceneName()
{
    return Corvid::Network::SceneManagerHelper::ActiveSceneName();
}

} // namespace Wobbly::LevelFlow
