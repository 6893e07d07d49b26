#pragma once
// The records of a team or side, shared by the team level flows and the side flows built on them: a
// team as a content asset (`TeamProperty`: name, index, marker template, colours, materials), and the
// team flow's own records of a team's members and points (`TeamInfo`) and of one member
// (`TeamMemberInfo`). A flow keeps its own copy of each team asset, so that its members and score
// stay its own. Main thread only.
#include "engine/math/Color.h"
#include "engine/scene/Ref.h"
#include "player/character/PlayerBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class FieldVisitor;
class Material;
} // namespace Engine

namespace Wobbly
{

class TeamProperty
{
public:
    const std::string& TeamName() const { return teamName; }
    int32_t TeamIndex() const { return teamIndex; }
    const std::string& TeamArrowName() const { return teamArrowName; }
    const std::string& TeamSkinMatName() const { return teamSkinMatName; }
    Engine::Color TeamColor() const { return teamColor; }
    const std::shared_ptr<Engine::Material>& TeamMaterial() const { return teamMaterial; }
    const std::shared_ptr<Engine::Material>& EmissionMaterial() const { return emissionMaterial; }
    int32_t TeamScore() const { return teamScore; }
    void SetTeamScore(int32_t score) { teamScore = score; }
    int32_t TeamPlayerCount() const { return static_cast<int32_t>(teamPlayerList.size()); }
    PlayerBase::TeamColor GetTeamMatColor() const { return teamMatColor; }
    // The score back to 0 and no members.
    void ResetTeam();

    // A fresh copy of the asset at a content address; null, with the error logged, when there is none.
    static std::shared_ptr<TeamProperty> Load(std::string_view address);

    void Fields(Engine::FieldVisitor& f);

    std::string teamName;
    int32_t teamIndex = 0;
    std::string teamArrowName;
    std::string teamSkinMatName;
    Engine::Color teamColor = Engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    std::shared_ptr<Engine::Material> teamMaterial;
    std::shared_ptr<Engine::Material> emissionMaterial;
    int32_t teamScore = 0;
    PlayerBase::TeamColor teamMatColor = PlayerBase::TeamColor::Black;
    std::vector<Engine::Ref<PlayerBase>> teamPlayerList;
};

struct TeamInfo
{
    TeamInfo() = default;
    TeamInfo(std::vector<Engine::Ref<PlayerBase>> players, int32_t score)
        : teamPlayerList(std::move(players)), teamScore(score)
    {
    }

    std::vector<Engine::Ref<PlayerBase>> teamPlayerList;
    int32_t teamScore = 0;
};

struct TeamMemberInfo
{
    TeamMemberInfo() = default;
    TeamMemberInfo(int32_t index, int32_t score, PlayerBase* character)
        : teamIndex(index), personalScore(score), propID(character)
    {
    }
    TeamMemberInfo(int32_t index, int32_t score) : teamIndex(index), personalScore(score) {}

    bool isZero() const { return personalScore == 0; }

    int32_t teamIndex = -1;
    int32_t personalScore = 0;
    Engine::Ref<PlayerBase> propID;
};

} // namespace Wobbly
