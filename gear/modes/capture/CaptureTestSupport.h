/*
 * Stands in for the match flows and the bot input around the capture gear, so a test can drive the
 * gear and read back what it reported. The flow doubles keep each report in public containers
 * instead of running match rules, and tests set their public fields to choose teams. The fixture
 * registers the capture components on top of the roster scene, builds bulbs in code and steps
 * physics until a condition holds. Progress messages are read back from a call log, in the order
 * in which they were sent.
 */
#pragma once
// Test support for the capture gear: doubles of the bulb and team flows and of the occupy bot's input,
// and a fixture over the scenes of content/gear_test.
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "gear/core/FloorTestSupport.h"
#include "gear/core/RosterTestSupport.h"
#include "gear/modes/capture/Bulb.h"
#include "gear/modes/capture/BulbManager.h"
#include "gear/modes/capture/CaptureComponents.h"
#include "gear/modes/capture/CaptureLinks.h"
#include "match/CorvidGameFlowManager.h"
#include "match/FlowDoubleTestSupport.h"
#include "player/respawn/ResetBehaviourBase.h"
#include "player/roster/PlayerManager.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Wobbly::Testing
{

// Scores are added up per team and per player, while groupPoints and goals also keep each single
// report in order, so a test can check both totals and sequence.
class BulbFlowDouble : public FlowDouble<IBulbFlow>
{
public:
    BulbFlowDouble() { FlowType = GameFlowType::Bulb; }
    void AddGroupPoint(int32_t points, int32_t teamIndex) override
    {
        // Points outside play, or for a team not below teams, leave no trace in either container.
        // With teams = 2, index 2 is dropped although teamScore has a slot for it.
        if (!IsGaming() || teamIndex < 0 || teamIndex >= teams)
            return;
        teamScore[static_cast<size_t>(teamIndex)] += points;
        groupPoints.emplace_back(points, teamIndex);
    }
    void AddRelatePlayerScore(int32_t playerNr, int32_t score) override
    {
        if (playerNr > 0)
            personal[playerNr] += score;
    }
    // The two overloads record different things: this one lists each call in order, duplicates
    // included, while the one with an amount sums per character.
    void AddRelese(PlayerBase& character) override { arrivals.push_back(&character); }
    void AddRelese(PlayerBase& character, int32_t amount) override { releases[&character] += amount; }
    void ReportGoal(int32_t teamIndex, int32_t viewId) override { goals.emplace_back(teamIndex, viewId); }
    Engine::Color GetEmissionColor(int32_t teamIndex) const override
    {
        // Red encodes the team, so colours can be told apart in a test: team 0 gives 0.1, team 1
        // gives 0.2. An index out of range gives fully transparent black.
        return teamIndex >= 0 && teamIndex < teams ? Engine::Color(0.1f * (teamIndex + 1), 0.5f, 0.5f, 1.0f)
                                                   : Engine::Color(0, 0, 0, 0);
    }
    int32_t GetPlayerTeamIndex(const PlayerBase& character) const override { return character.GetGroupId(); }
    int32_t TeamCount() const override { return teams; }

    // Keep this at 4 or below, because teamScore has four slots and AddGroupPoint checks the index
    // against teams only.
    int32_t teams = 2;
    std::vector<int32_t> teamScore = std::vector<int32_t>(4, 0);
    std::vector<std::pair<int32_t, int32_t>> groupPoints;
    std::map<int32_t, int32_t> personal;
    std::vector<PlayerBase*> arrivals;
    std::map<PlayerBase*, int32_t> releases;
    std::vector<std::pair<int32_t, int32_t>> goals;
};

// Membership is whatever the test puts into members, unlike the bulb double, which reads the
// character's group id.
class TeamFlowDouble : public FlowDouble<ITeamFlow>
{
public:
    TeamFlowDouble() { FlowType = GameFlowType::Goal; }
    void AddGroupPoint(int32_t points, int32_t teamIndex) override
    {
        // Only -1 is filtered here, so any other index goes straight into teamScore and must lie
        // in 0 to 3.
        if (teamIndex == -1 || !IsGaming())
            return;
        teamScore[static_cast<size_t>(teamIndex)] += points;
    }
    void AddRelatePlayerScore(int32_t playerNr, int32_t score) override
    {
        if (playerNr != 0)
            personal[playerNr] += score;
    }
    int32_t GetPlayerTeamIndex(const PlayerBase& character) const override
    {
        const auto found = members.find(&character);
        // A character the test did not list has no team, reported as -1.
        return found != members.end() ? found->second : -1;
    }
    std::shared_ptr<Engine::Material> GetEmissionMateral(int32_t teamIndex) const override
    {
        // The library name is built from the index, so team 2 gets "team_glow_2". An index outside
        // 0 to 3 gives null.
        return teamIndex >= 0 && teamIndex < 4
                   ? Engine::MaterialLibrary::Get("team_glow_" + std::to_string(teamIndex))
                   : nullptr;
    }
    std::shared_ptr<Engine::Material> GetTeamMateral(int32_t teamIndex) const override
    {
        return teamIndex >= 0 && teamIndex < 4
                   ? Engine::MaterialLibrary::Get("team_body_" + std::to_string(teamIndex))
                   : nullptr;
    }

    std::map<const PlayerBase*, int32_t> members;
    std::vector<int32_t> teamScore = std::vector<int32_t>(4, 0);
    std::map<int32_t, int32_t> personal;
};

// The occupy bot's input with the setter rule of the real one (Find passes half of the time).
class OccupyBotDouble : public Engine::Component, public IOccupyBotInput
{
public:
    OccupyState GetOccupyState() const override { return state; }
    void SetOccupyState(OccupyState value) override
    {
        // With alwaysFind off, a random value of 0.5 or more turns Find into RandomMove and
        // forgets the bulb. States other than Find are stored as given.
        if (value == OccupyState::Find && !alwaysFind && Engine::Random::Value() >= 0.5f)
        {
            state = OccupyState::RandomMove;
            bulb = nullptr;
            return;
        }
        state = value;
    }
    Bulb* GetBulb() const override { return bulb; }
    void SetBulb(Bulb* value) override { bulb = value; }
    float GetRandomMoveTimer() const override { return randomMoveTimer; }
    void SetRandomMoveTimer(float seconds) override { randomMoveTimer = seconds; }
    void ResetTarget(Engine::Vector3 position, bool) override
    {
        target = position;
        // Counts calls, not distinct positions, so a repeated target is still visible to a test.
        ++targets;
    }

    OccupyState state = OccupyState::Find;
    Bulb* bulb = nullptr;
    float randomMoveTimer = 0.0f;
    Engine::Vector3 target;
    int targets = 0;
    // Find always passes (no random move), so tests choose the state.
    bool alwaysFind = true;
};

// The progress modes the server sent so far ("RpcUpdateProgressClient"), as (increase, index).
inline std::vector<std::pair<bool, int32_t>> ProgressModes(const CallLog& calls)
{
    std::vector<std::pair<bool, int32_t>> modes;
    for (const auto& call : calls.calls)
    {
        if (call.method != "RpcUpdateProgressClient")
            continue;
        // The payload must be an ObjectArray of a bool followed by an int32_t, the order in which
        // OccupyGearBase::RpcClientProgress packs it.
        const auto* list = call.arguments.Get<Corvid::Network::ObjectArray>();
        modes.emplace_back(*list->items[0].Get<bool>(), *list->items[1].Get<int32_t>());
    }
    return modes;
}

class CaptureTest : public RosterSceneTest
{
protected:
    void SetUp() override
    {
        RosterSceneTest::SetUp();
        // Runs after the base set-up and before the test body, so MakeBulb can add capture
        // components.
        RegisterCaptureComponents();
    }

    // A bulb with a ring, a body and a light object (unlit).
    Bulb* MakeBulb(const std::string& name, Engine::Vector3 at = {}, Engine::Transform* parent = nullptr)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create(name);
        if (parent != nullptr)
            object->GetTransform()->SetParent(parent);
        object->GetTransform()->SetPosition(at);
        object->AddComponent<Engine::BoxCollider>()->SetIsTrigger(true);
        // Each bulb takes the next id from the fixture's counter, so bulbs made in one test do not
        // share a view id.
        object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(nextViewId++);
        auto part = [object](const char* partName)
        {
            Engine::SceneObject* child = Engine::SceneObject::Create(partName);
            child->GetTransform()->SetParent(object->GetTransform());
            return child;
        };
        Engine::SceneObject* ring = part("Ring");
        Engine::SceneObject* body = part("Body");
        Engine::SceneObject* light = part("Light");
        auto* ringRenderer = ring->AddComponent<Engine::MeshRenderer>();
        ringRenderer->SetSharedMaterial(Engine::MaterialLibrary::Get("capture_ring"));
        auto* bodyRenderer = body->AddComponent<Engine::MeshRenderer>();
        bodyRenderer->SetSharedMaterial(Engine::MaterialLibrary::Get("capture_body"));
        light->AddComponent<Engine::MeshRenderer>();
        light->SetActive(false);
        // The collider, the view and the three child objects exist before Bulb is added, but its
        // references to them are filled in only afterwards.
        Bulb* bulb = object->AddComponent<Bulb>();
        bulb->occupyRenderer = Engine::Ref<Engine::MeshRenderer>(ringRenderer);
        bulb->bulbRenderer = Engine::Ref<Engine::MeshRenderer>(bodyRenderer);
        bulb->bulbLight = Engine::Ref<Engine::SceneObject>(light);
        return bulb;
    }
    // Frames of the physics step until the condition holds; the count, or -1 after `limit`.
    static int FramesUntil(const std::function<bool()>& condition, int limit = 2000)
    {
        for (int i = 1; i <= limit; ++i)
        {
            // Steps before it checks, so the smallest result is 1 even when the condition already
            // held at the call.
            Steps(1);
            if (condition())
                return i;
        }
        return -1;
    }
    static std::vector<std::pair<bool, int32_t>> Modes(const CallLog& calls) { return ProgressModes(calls); }
};

} // namespace Wobbly::Testing
