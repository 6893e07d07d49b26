#include "apps/common/LevelResult.h"

#include "framework/text/StringFormat.h"
#include "match/GameFlowController.h"
#include "match/GameModeController.h"
#include "modes/race/CorvidGameFlowManager_Goal.h"
#include "player/roster/Appraise.h"
#include "player/roster/PlayerBasicInfo.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"

#include <cctype>
#include <optional>

namespace Wobbly
{
namespace
{
std::string Column(const std::string& text)
{
    if (text.empty())
        return "-";
    std::string column = text;
    for (char& c : column)
        if (std::isspace(static_cast<unsigned char>(c)) != 0)
            c = '_';
    return column;
}

std::string Grade(const std::optional<std::string>& name)
{
    if (!name || name->empty())
        return "-";
    static constexpr Appraise kGrades[] = {Appraise::None, Appraise::S, Appraise::A,
                                           Appraise::B,    Appraise::C, Appraise::SS};
    for (const Appraise grade : kGrades)
    {
        if (*name == (grade == Appraise::SS ? std::string("SS") : AppraiseEnumExt::ToString(grade)))
            return AppraiseEnumExt::ToString(grade);
    }
    return Column(*name);
}

bool Left(const PlayerBasicInfo& profile)
{
    const PlayerManager* roster = PlayerManager::Instance();
    std::shared_ptr<PlayerWrapper> record;
    return roster == nullptr || !roster->TryGetWrapperByUid(profile.UID, record) || !record ||
           record->State() == PlayerState::Disconnect;
}
} // namespace

std::string LevelResultTable(const GameFlowController& controller)
{
    const GameModeController& mode = controller.ModeController();
    const auto* race = dynamic_cast<const CorvidGameFlowManager_Goal*>(controller.GameFlow());
    std::string table =
        FrameWork::Format("level result: scene {0} {1}", mode.SceneId, Column(mode.CurrentSceneName));
    int32_t rank = 0;
    for (const std::vector<std::shared_ptr<PlayerBasicInfo>>* list : {&mode.WinnersInfo, &mode.LosersInfo})
    {
        const bool winners = list == &mode.WinnersInfo;
        for (const std::shared_ptr<PlayerBasicInfo>& profile : *list)
        {
            ++rank;
            if (!profile)
                continue;
            // A loser's time is its leaving time when it left.
            std::string finish = "-";
            const std::optional<float> time =
                race != nullptr ? race->ReachGoalDuration(profile->UID) : std::nullopt;
            if (time && (winners || !Left(*profile)))
                finish = FrameWork::Format("{0:0.00}", *time);
            table += FrameWork::Format("\n  {0} {1} {2} {3} {4}", rank, Column(profile->Name()),
                                       profile->IsAI ? "bot" : "human", finish, Grade(profile->GameAppraise));
        }
    }
    return table;
}

} // namespace Wobbly
