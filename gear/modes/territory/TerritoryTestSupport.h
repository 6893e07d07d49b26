#pragma once
// Test support for the territory grid: a flow double with the capped team score, doubles of the
// territory bot's input, the phone's death camera rig and the character effects, and a fixture that
// builds a grid from a picture (one string per row j, one character per column i):
//   '.' a plain cell, 'r' / 'b' a base cell of team 0 / 1, 'R' / 'B' a captured cell of team 0 / 1,
//   ' ' no cell.
#include "gear/core/GearPresentation.h"
#include "gear/core/RosterTestSupport.h"
#include "match/FlowDoubleTestSupport.h"
#include "gear/modes/territory/FloorManagerLevel25.h"
#include "gear/modes/territory/TerritoryComponents.h"
#include "gear/modes/territory/TerritoryLinks.h"

#include <string>
#include <vector>

namespace Wobbly::Testing
{

class TerritoryFlowDouble : public FlowDouble<ITerritoryFlow>
{
public:
    TerritoryFlowDouble() { FlowType = GameFlowType::Bulb; }
    void AddGroupPoint(int32_t points, int32_t teamIndex, int32_t maxCount) override
    {
        calls.push_back({points, teamIndex, maxCount});
        if (!IsGaming() || teamIndex < 0 || teamIndex >= 4)
            return;
        if (teamScore[static_cast<size_t>(teamIndex)] + points > maxCount)
            return;
        teamScore[static_cast<size_t>(teamIndex)] += points;
    }
    void AddRelatePlayerScore(int32_t playerNr, int32_t score) override
    {
        if (playerNr > 0)
            personal[playerNr] += score;
    }
    float PlayerReviveTime() const override { return reviveTime; }
    void SetPlayerCanJump(bool canJump) override { playerCanJump = canJump; }
    void ShowDeathCountDown() override { ++countDowns; }

    struct Points
    {
        int32_t points, team, maxCount;
        bool operator==(const Points&) const = default;
    };
    std::vector<Points> calls;
    std::vector<int32_t> teamScore = std::vector<int32_t>(4, 0);
    std::map<int32_t, int32_t> personal;
    float reviveTime = 3.0f;
    bool playerCanJump = true;
    int countDowns = 0;
};

class TerritoryBotDouble : public Engine::Component, public ITerritoryBotInput
{
public:
    void SetCurrentIndex(Engine::Vector2 index) override { current = index; }
    void SetStop(bool value) override { stop = value; }
    void SetIdle() override { ++idles; }
    Engine::Vector2 current{-1, -1};
    bool stop = false;
    int idles = 0;
};

// The follow camera with its rig, recording what the death camera asks of it.
class DeathCameraDouble : public ICameraBinding, public ITerritoryCameraRig
{
public:
    void Rotate(Engine::Vector2) override {}
    void SetUpdateMode(int mode) override { updateModes.push_back(mode); }
    void setWorldUp(Engine::Transform*) override {}
    void setTargetRadius(float) override {}
    void resetRadius() override {}
    bool targetRadiusModified() const override { return false; }
    void ResetCamera() override { ++resets; }
    void SetBlend(bool easeInOut, float seconds) override { blends.emplace_back(easeInOut, seconds); }
    void FollowAndLookAt(Engine::Transform* target) override { following = target; }
    Engine::Transform* Following() const override { return following; }
    void SetFollowEnabled(bool enabled) override { followEnabled = enabled; }
    void FreeLookAt(Engine::Transform* target, int priority) override
    {
        freeLook = target;
        this->priority = priority;
    }
    void SetFreeLookPriority(int value) override { priority = value; }
    void SimpleFollowWorldUp() override { ++simpleModes; }

    std::vector<int> updateModes;
    std::vector<std::pair<bool, float>> blends;
    Engine::Transform* following = nullptr;
    Engine::Transform* freeLook = nullptr;
    bool followEnabled = false;
    int priority = 0;
    int resets = 0;
    int simpleModes = 0;
};

class GhostEffectsDouble : public ITerritoryEffects
{
public:
    void SpawnBeAttackByGhostEffect(PlayerBase& character) override { shown.push_back(&character); }
    std::vector<PlayerBase*> shown;
};

// Public, so that the table cases of a test reach the fixture through a reference.
class TerritoryTest : public RosterSceneTest
{
public:
    void SetUp() override
    {
        RosterSceneTest::SetUp();
        RegisterTerritoryComponents();
        flow = Flow<TerritoryFlowDouble>();
    }
    void TearDown() override
    {
        IFloorCallSink::SetCurrent(nullptr);
        ITerritoryEffects::SetCurrent(nullptr);
        ICameraBinding::SetInstance(nullptr);
        FloorManagerLevel25::instance = nullptr;
        RosterSceneTest::TearDown();
    }

    // The grid of the picture under a new manager, set up (the set-up routine runs over a frame).
    FloorManagerLevel25* Grid(const std::vector<std::string>& rows, float floorSize = 0.4f,
                              int32_t maxFloorCount = 0)
    {
        Engine::SceneObject* root = Engine::SceneObject::Create("FloorManager");
        for (size_t j = 0; j < rows.size(); ++j)
            for (size_t i = 0; i < rows[j].size(); ++i)
            {
                const char c = rows[j][i];
                if (c == ' ')
                    continue;
                Engine::SceneObject* object =
                    Engine::SceneObject::Create("Cell_" + std::to_string(i) + "_" + std::to_string(j));
                object->GetTransform()->SetParent(root->GetTransform());
                object->GetTransform()->SetPosition(
                    CentreOf(static_cast<int32_t>(i), static_cast<int32_t>(j)));
                auto* cell = object->AddComponent<FloorPropertyLevel25>();
                cell->index = {static_cast<float>(i), static_cast<float>(j)};
                Engine::SceneObject* overlay = Engine::SceneObject::Create("Overlay");
                overlay->GetTransform()->SetParent(object->GetTransform());
                auto* renderer = overlay->AddComponent<Engine::MeshRenderer>();
                renderer->SetEnabled(false);
                cell->MeshRenderer = Engine::Ref<Engine::MeshRenderer>(renderer);
                Engine::SceneObject* grid = Engine::SceneObject::Create("Grid");
                grid->GetTransform()->SetParent(object->GetTransform());
                cell->gridGO = Engine::Ref<Engine::SceneObject>(grid);
                if (c == 'r' || c == 'b')
                {
                    cell->floorType = FloorPropertyLevel25::FloorType::Permanent;
                    cell->TeamBelong = c == 'r' ? 0 : 1;
                }
                pending.push_back({cell, c});
            }
        manager = root->AddComponent<FloorManagerLevel25>();
        manager->floorSize = floorSize;
        manager->maxFloorCount = maxFloorCount;
        manager->permanentColors = {Engine::Color(1, 0, 0), Engine::Color(0, 0, 1)};
        manager->occupyColors = {Engine::Color(0.8f, 0, 0), Engine::Color(0, 0, 0.8f)};
        manager->tempColors = {Engine::Color(0.5f, 0, 0), Engine::Color(0, 0, 0.5f)};
        for (auto& [cell, c] : pending)
            cell->floorManager = Engine::Ref<FloorManagerLevel25>(manager);
        Steps(2);
        // Captured cells of the picture: set after the set-up, as a capture would leave them.
        for (auto& [cell, c] : pending)
            if (c == 'R' || c == 'B')
            {
                cell->floorType = FloorPropertyLevel25::FloorType::Occupy;
                cell->TeamBelong = c == 'R' ? 0 : 1;
                cell->LastTeamBelong = cell->TeamBelong;
            }
        pending.clear();
        return manager;
    }
    static Engine::Vector3 CentreOf(int32_t i, int32_t j)
    {
        return {static_cast<float>(i) * 1.5f, 0.0f,
                static_cast<float>(j) * 1.732f + (i % 2 == 0 ? 0.0f : 0.866f)};
    }
    FloorPropertyLevel25* Cell(int32_t i, int32_t j) const { return manager->CellAt(i, j); }
    // The character steps onto each cell in turn (standing on it).
    void Walk(const GearCharacter& c, const std::vector<std::pair<int32_t, int32_t>>& cells)
    {
        for (const auto& [i, j] : cells)
        {
            FloorPropertyLevel25* cell = Cell(i, j);
            ASSERT_NE(cell, nullptr) << i << "," << j;
            c.object->GetTransform()->SetPosition(CentreOf(i, j));
            cell->TriggerEnter(*c.collider);
        }
    }
    // The grid as a picture: '.' none, 'r'/'b' base, 'R'/'B' captured, 'x'/'y' trail of team 0/1.
    std::vector<std::string> Picture(size_t columns, size_t rows) const
    {
        std::vector<std::string> out(rows, std::string(columns, ' '));
        for (size_t j = 0; j < rows; ++j)
            for (size_t i = 0; i < columns; ++i)
                if (const FloorPropertyLevel25* cell = Cell(static_cast<int32_t>(i), static_cast<int32_t>(j)))
                {
                    using T = FloorPropertyLevel25::FloorType;
                    const int32_t team = cell->TeamBelong;
                    switch (cell->floorType)
                    {
                    case T::None:
                        out[j][i] = '.';
                        break;
                    case T::Permanent:
                        out[j][i] = team == 0 ? 'r' : 'b';
                        break;
                    case T::Occupy:
                        out[j][i] = team == 0 ? 'R' : 'B';
                        break;
                    case T::Temp:
                        out[j][i] = team == 0 ? 'x' : 'y';
                        break;
                    }
                }
        return out;
    }
    GearCharacter Runner(const std::string& name, int32_t team, int32_t nr, Who who = Who::Remote)
    {
        GearCharacter c = Member(name, team, nr, who);
        auto* reset = c.object->AddComponent<CountingReset>();
        reset->selfPlayer = Engine::Ref<PlayerBase>(&Character(c));
        return c;
    }
    void Play()
    {
        GameStart();
        ASSERT_TRUE(manager->canOccupyFloor);
    }

    CallLog calls;
    TerritoryFlowDouble* flow = nullptr;
    FloorManagerLevel25* manager = nullptr;
    std::vector<std::pair<FloorPropertyLevel25*, char>> pending;
};

} // namespace Wobbly::Testing
