#pragma once
// What a battle server checks of its configuration before it opens a room: the mode's own settings (see
// AppConfigModel::ModeSettingsProblem) and the levels they name against the content, so that a battle
// that could never be played ends at start-up with one line instead of waiting or looping.
#include <optional>
#include <string>

namespace Wobbly
{

class AppConfigModel;

// One line naming the first problem, or none: the mode's settings, then for every level the mode can
// play a scene that the content lacks or a level id that neither level table nor relaxLevels knows.
std::optional<std::string> BattleConfigurationProblem(const AppConfigModel& config);

// Without a matchmaker, an elimination or a group competition whose bots cannot take every place starts
// only once phones take the rest: one line saying how many, or none.
std::optional<std::string> BotFillShortfall(const AppConfigModel& config);

} // namespace Wobbly
