#pragma once
// The team rules of a team level: which battle group each competition group plays in, and the level
// score each group earns. Every rule works on the roster's own list of groups, so it sees the current
// groups and reorders that list when it sorts. Sorts are stable: groups with equal keys keep their order.
#include "framework/config/AppConfigModel.h"
#include "player/roster/CompetitionPlayers.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Wobbly
{

class IBattleGroup
{
public:
    virtual ~IBattleGroup() = default;
    virtual void SetScore() = 0;
    virtual void SetGroupID(GroupType groupType) = 0;
    virtual void Log(std::string_view title) = 0;
};

class BattleGroup : public IBattleGroup
{
public:
    BattleGroup(std::vector<Wobbly::CompetitionPlayers>& competitionPlayers,
                std::vector<Framework::Controller::ScoreConfig> scoreTables);

    // Highest sum of the members' level scores first.
    void SortByLevelScore();
    void Log(std::string_view title) override { (void)title; }

    std::vector<Wobbly::CompetitionPlayers>& CompetitionPlayers;

protected:
    // Highest team score first.
    void SortByTeamScore();
    // The nth score table of that type (0 when there is none).
    const Framework::Controller::ScoreConfig* ScoreTable(GroupType type, size_t nth = 0) const;
    // The table's score at a sorted position; a missing table or position scores 0 (logged).
    int32_t ScoreAt(const Framework::Controller::ScoreConfig* table, GroupType type, size_t position) const;

private:
    std::vector<Framework::Controller::ScoreConfig> _scoreTables;
};

// No teams: nothing to assign or score.
class DefaultGroup : public BattleGroup
{
public:
    using BattleGroup::BattleGroup;
    void SetScore() override {}
    void SetGroupID(GroupType) override {}
};

// Four teams: group i by team score plays in battle group i mod 4; the top level score wins.
class FourGroup : public BattleGroup
{
public:
    using BattleGroup::BattleGroup;
    void SetScore() override;
    void SetGroupID(GroupType groupType) override;
};

// Two sides: positions 0, 3, 6 ... against the rest; the side that led so far is the master side.
class BinaryGroup : public BattleGroup
{
public:
    using BattleGroup::BattleGroup;
    void SetScore() override;
    void SetGroupID(GroupType groupType) override;
};

// Uneven sides: a group on a winning streak plays alone against the rest, else groups of three.
class UnBalanceGroup : public BattleGroup
{
public:
    using BattleGroup::BattleGroup;
    void SetScore() override;
    void SetGroupID(GroupType groupType) override;
};

} // namespace Wobbly
