/*
 * Builds an arena that bump tests can run without authored assets, and records what the bulls and
 * the generator do in it. A test calls MakeArena first, which fills `gates`, and then
 * MakeGenerator, which takes its bulls from that array. MakeFlow puts a flow double in the static
 * flow pointer, and TearDown clears it again. The doubles keep what they are told in public
 * fields, so a test reads results straight from them.
 */
#pragma once
// Test support for the bumper gear: doubles of the bump flows, the aim points and the analytics agent,
// and an arena of 24 bulls in their gates (door, bull with its model, centre) built in code.
#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/time/Time.h"
#include "gear/core/FloorTestSupport.h"
#include "gear/modes/bump/BumpComponents.h"
#include "gear/modes/bump/BumpLinks.h"
#include "gear/modes/bump/Bumpper.h"
#include "gear/modes/bump/BumpperGates.h"
#include "gear/modes/bump/BumpperGenerator.h"
#include "match/CorvidGameFlowManager.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace Wobbly::Testing
{

// The bump flow (or, with `bump` false, the team bump flow).
class BumpFlowDouble : public CorvidGameFlowManager, public IBumpFlow
{
public:
    void SetPlayerGroup(GameMode) override {}
    void SettlementPlayers() override {}
    void Deinit() override {}
    void Play(GameState state) { SetState(state); }
    void OnWaveEnd(int32_t wave) override
    {
        // The two lists grow together, so waveTimes[i] is the moment at which waves[i] ended.
        waves.push_back(wave);
        waveTimes.push_back(Engine::Time::TimeSinceStart());
    }
    bool IsBumpFlow() const override { return bump; }

    bool bump = true;
    std::vector<int32_t> waves;
    std::vector<float> waveTimes;
};

class AimPointDouble : public Engine::Component, public IBumpAimPoint
{
public:
    void SetCanUse(bool value) override { canUse = value; }
    void SetScore(int32_t value) override { score = value; }
    bool canUse = false;
    // Starts at -1 so that a test can tell a score never set from a score of 0.
    int32_t score = -1;
};

class RecordingAnalytics : public IBumpAnalytics
{
public:
    struct Event
    {
        std::string id;
        std::map<std::string, std::string> parameters;
    };
    // Installs itself for its own lifetime. Destruction installs null whichever recorder is
    // current, so two recorders should not overlap in one test.
    RecordingAnalytics() { IBumpAnalytics::Install(this); }
    ~RecordingAnalytics() override { IBumpAnalytics::Install(nullptr); }
    void Send(std::string_view eventId, std::span<const AnalyticsParam> parameters) override
    {
        // The id, keys and values go into strings owned by the event, because the caller's span
        // may point at a local array, as it does in Bumpper::ReportContact. A key sent twice keeps
        // its last value.
        Event event{std::string(eventId), {}};
        for (const AnalyticsParam& p : parameters)
            event.parameters[std::string(p.key)] = p.value;
        events.push_back(std::move(event));
    }
    uint64_t BattleId() const override { return 77; }
    std::vector<Event> events;
};

// One gate of the arena: its group, the door, the bull and the centre.
struct BumpGate
{
    Engine::SceneObject* group = nullptr;
    BumpperGate* door = nullptr;
    Bumpper* bull = nullptr;
    BumpperGateCenter* center = nullptr;
};

class BumpTest : public FloorSceneTest
{
protected:
    static constexpr float kArena = 40.0f;

    void SetUp() override
    {
        FloorSceneTest::SetUp();
        RegisterBumpComponents();
    }
    void TearDown() override
    {
        // The pointer is static and outlasts the fixture, so leaving it set would hand this test's
        // flow to the next test.
        CorvidGameFlowManager::instance = nullptr;
        FloorSceneTest::TearDown();
    }

    BumpFlowDouble* MakeFlow(bool bump = true)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("LevelFlow");
        BumpFlowDouble* flow = object->AddComponent<BumpFlowDouble>();
        // The kind of flow is chosen before the object becomes the current flow and enters Gaming,
        // so nothing sees it in play with the wrong kind.
        flow->bump = bump;
        CorvidGameFlowManager::instance = flow;
        flow->Play(GameState::Gaming);
        return flow;
    }

    // Where gate g stands and where its bull dashes to (the opposite gate).
    static Engine::Vector3 GatePosition(int32_t gate)
    {
        // Six gates stand on each edge, 6 units apart and 5 units clear of the corners. Gate 7
        // gives edge 1 and along 5 + 6 * 1 = 11, so it stands at (11, 0, 40); gate 23 gives edge 3
        // and along 35, so it stands at (40, 0, 35).
        const int32_t edge = gate / 6;
        const float along = 5.0f + 6.0f * static_cast<float>(gate % 6);
        switch (edge)
        {
        case 0:
            return {along, 0, 0};
        case 1:
            return {along, 0, kArena};
        case 2:
            return {0, 0, along};
        default:
            return {kArena, 0, along};
        }
    }

    // A gate with its door (animated), its bull "Bumpper_Bull" (a model child, animated) and its centre.
    template <class B = Bumpper> BumpGate MakeGate(int32_t gate, Engine::Vector3 at, Engine::Vector3 dash)
    {
        // The template parameter lets a test put a class derived from Bumpper in the gate. `dash`
        // is an offset from the bull's home, not a point in the arena.
        BumpGate g;
        g.group = Engine::SceneObject::Create("Gate" + std::to_string(gate));
        g.group->GetTransform()->SetPosition(at);
        auto child = [&](const std::string& name)
        {
            Engine::SceneObject* object = Engine::SceneObject::Create(name);
            object->GetTransform()->SetParent(g.group->GetTransform(), false);
            return object;
        };
        // The door must be the first child of the group, because Bumpper::OnStartInit takes its
        // parent's child 0 as the door.
        Engine::SceneObject* door = child("Door");
        door->AddComponent<Engine::Animator>()->SetController(
            StatesController({"Bumpper_Vertical_Close", "Bumpper_Vertical_Open"}));
        door->AddComponent<Engine::BoxCollider>()->SetIsTrigger(true);
        g.door = door->AddComponent<BumpperGate>();
        // The exact name matters: gates and centres ignore a collider whose object is called
        // anything else. The warning tiles check the Gear layer instead.
        Engine::SceneObject* bull = child(Bumpper::kBullName);
        bull->SetLayer(Engine::PhysicsLayers::NameToLayer("Gear"));
        // The model has to be the bull's child 0, with the animator on that same object, for
        // Bumpper to find both.
        Engine::SceneObject* model = Engine::SceneObject::Create("Model");
        model->GetTransform()->SetParent(bull->GetTransform(), false);
        model->AddComponent<Engine::Animator>()->SetController(StatesController({"Idle", "Ready", "Jump"}));
        bull->AddComponent<Engine::BoxCollider>()->SetIsTrigger(true);
        auto* view = bull->AddComponent<Corvid::Network::CorvidNetworkView>();
        // Gates 0 to 23 take ids 2000 to 2023, clear of the generator's 1900.
        view->SetViewID(2000 + gate);
        view->SetIsMine(true); // a scene object of the server
        bull->AddComponent<Corvid::Network::SyncTransform>();
        B* component = bull->AddComponent<B>();
        component->bumpperProperty.position = dash;
        g.bull = component;
        Engine::SceneObject* center = child("Center");
        center->AddComponent<Engine::BoxCollider>()->SetIsTrigger(true);
        g.center = center->AddComponent<BumpperGateCenter>();
        return g;
    }

    // 24 gates around a square arena, each bull dashing to its opposite gate.
    void MakeArena()
    {
        for (int32_t gate = 0; gate < BumpGates::kGateCount; ++gate)
        {
            // Subtracting the gate's own position turns the opposite gate's position into the
            // offset that StartMove adds to the home position.
            const Engine::Vector3 at = GatePosition(gate);
            gates[static_cast<size_t>(gate)] =
                MakeGate(gate, at, GatePosition(BumpGates::OppositeGate(gate)) - at);
        }
        Steps(1);
    }
    // A generator over the arena with the waves given as plots (one plot per wave).
    BumpperGenerator* MakeGenerator(const std::vector<BumpperPlot>& waves, float interval = 4.0f,
                                    float duration = 2.0f)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("BumpperGenerator");
        object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(1900);
        BumpperGenerator* generator = object->AddComponent<BumpperGenerator>();
        // Needs MakeArena to have run; before that each entry would be added without a bull.
        for (const BumpGate& g : gates)
            generator->bumppersInScene.emplace_back(g.bull);
        for (const BumpperPlot& plot : waves)
        {
            // Wave i is described by entry i of all three lists, so they must grow together. Each
            // wave gets a list holding a single plot.
            generator->bumpperWaveList.push_back(BumpperList{{plot}});
            generator->waveInterval.push_back(interval);
            generator->waveDuration.push_back(duration);
        }
        Steps(1);
        return generator;
    }
    static BumpperPlot Plot(std::vector<BumpperCase> cases) { return BumpperPlot{std::move(cases)}; }
    static BumpperCase Case(BumpperCaseType type, int32_t num = 1, int32_t times = 1)
    {
        BumpperCase c;
        c.bumpperCaseType = type;
        c.bumpperNum = num;
        c.bumppingTime = times;
        return c;
    }
    static Engine::Vector3 RootOf(const Bumpper* bull)
    {
        // Reads the physics root, which is what the dash moves. The bull must already have one,
        // since the pointer is not checked.
        return bull->PhysicsRoot()->GetTransform()->Position();
    }

    // Indexed by gate number. The entries stay null until MakeArena fills them; a gate made
    // directly with MakeGate is only returned, not stored here.
    std::array<BumpGate, 24> gates{};
};

} // namespace Wobbly::Testing
