#pragma once
// Test support for the throwers, spawners and projectiles: the status gear test engine (hazard
// components, the gear_test scenes, still-standing characters, the character relays), with the
// seesaw relays of the characters wired to the seesaw.
#include "engine/animation/Animator.h"
#include "engine/assets/ObjectTemplate.h"
#include "gear/core/GearModeLinks.h"
#include "gear/hazards/Cannons.h"
#include "gear/hazards/ExplosionLinks.h"
#include "gear/hazards/Seesaw.h"
#include "gear/hazards/SpawnLinks.h"
#include "gear/hazards/StatusTestSupport.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/sync/SyncTransform.h"
#include "net/objects/pools/INetworkTemplatePool.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Wobbly::Testing
{

// The characters' gear relay, with the seesaw's attack and fly call passed on as the battle programs do.
class SeesawRelay : public StoneListRelay
{
public:
    void AttackSeesaw(int32_t viewId, float, PlayerBase& attacker) override
    {
        SeesawGear::AttackFromCommand(viewId, attacker);
    }
    void FlyLocalPlayerBySeesaw(int32_t viewId, float speed) override
    {
        SeesawGear::FlyFromCall(viewId, speed);
    }
};

// The item system's explosion area as a shell sees it.
class TestBoomArea : public CorvidGearBase, public IBoomArea
{
public:
    float EffectTime() const override { return 0.5f; }
    void SetStartDelay(float seconds) override { startDelay = seconds; }
    float startDelay = -1.0f;

    CORVID_RPC_CLASS(TestBoomArea, CorvidGearBase)
};

// The item system's boomerang as a launcher sees it.
class TestBoomerang : public CorvidGearBase, public IBoomerang
{
public:
    CORVID_RPC_CLASS(TestBoomerang, CorvidGearBase)
};

// The duck bot: the ducks live are the components that exist; the score the next duck gets.
class TestDuck : public Engine::Component
{
public:
    Engine::Ref<SmoothPath> path;
    int32_t score = 0;
};

class TestDucks : public IDuckBots
{
public:
    TestDucks() { IDuckBots::SetCurrent(this); }
    ~TestDucks() override { IDuckBots::SetCurrent(nullptr); }
    int32_t InstanceCount() const override
    {
        return extra + static_cast<int32_t>(Engine::Object::FindObjectsOfType<TestDuck>(true).size());
    }
    void SetScore(int32_t value) override { score = value; }
    bool SetPath(Engine::SceneObject& duck, SmoothPath& path) override
    {
        TestDuck* d = duck.GetComponent<TestDuck>();
        if (d == nullptr)
            return false;
        d->path = &path;
        d->score = score;
        return true;
    }
    int32_t score = 0;
    int32_t extra = 0; // ducks counted as live beyond the components
};

// A controller with the cannon animation's parameters (triggers "Up", "Shoot", "Down", "Fire"; the
// float "ShootSpeed") and one state.
inline std::shared_ptr<const Engine::AnimatorController> CannonController()
{
    auto controller = std::make_shared<Engine::AnimatorController>();
    for (const char* name : {"Up", "Shoot", "Down", "Fire"})
    {
        Engine::AnimatorControllerParameter trigger;
        trigger.name = name;
        trigger.type = Engine::AnimatorControllerParameterType::Trigger;
        controller->parameters.push_back(trigger);
    }
    Engine::AnimatorControllerParameter shootSpeed;
    shootSpeed.name = "ShootSpeed";
    controller->parameters.push_back(shootSpeed);
    Engine::AnimatorControllerLayer layer;
    layer.name = "Base Layer";
    Engine::AnimatorState idle;
    idle.name = "Idle";
    idle.length = 1.0f;
    layer.states.push_back(idle);
    Engine::AnimatorState fire;
    fire.name = "Fire";
    fire.length = 1.0f;
    layer.states.push_back(fire);
    layer.defaultState = "Idle";
    controller->layers.push_back(layer);
    Engine::LoadErrors errors("cannon");
    controller->Prepare(errors);
    return controller;
}

// The survive stages: an object named "Stage..." among the parents, rolling logs down along -z.
class TestStages : public IHotstageLinks
{
public:
    TestStages() { IHotstageLinks::SetInstance(this); }
    ~TestStages() override { IHotstageLinks::SetInstance(nullptr); }
    Engine::SceneObject* Stage(const Engine::Transform& from, int32_t& type) override
    {
        type = 1;
        for (const Engine::Transform* t = &from; t != nullptr; t = t->GetParent())
            if (t->GetSceneObject()->GetName().rfind("Stage", 0) == 0)
                return t->GetSceneObject();
        return nullptr;
    }
    Engine::SceneObject* NextStage(Engine::SceneObject&, int32_t&) override { return nullptr; }
    void ShowWoodLogs(Engine::SceneObject&) override {}
    Engine::Vector3 Direction(Engine::SceneObject&) override { return Engine::Vector3::Forward(); }
};

class ThrowerTest : public StatusGearTest
{
protected:
    void SetUp() override
    {
        StatusGearTest::SetUp();
        // The content carries the poses the server drives to the phones.
        Engine::ComponentRegistry::Register<Corvid::Network::SyncTransform>("SyncTransform");
        ICharacterGear::SetCurrent(&seesawRelay);
    }
    // A frame of the given length that carries one animation event of the gear.
    template <class G> static void FrameWithEvent(G& gear, GearAnimEvent animEvent)
    {
        gear.AnimationEvent(animEvent);
        Steps(1);
    }
    template <class F> static bool StepsUntil(F condition, int most)
    {
        for (int i = 0; i < most && !condition(); ++i)
            Steps(1);
        return condition();
    }
    static bool Near(Engine::Vector3 a, Engine::Vector3 b, float tolerance = 1e-4f)
    {
        return (a - b).Magnitude() <= tolerance;
    }

    SeesawRelay seesawRelay;
};

// The same on a peer in an offline room, so that the server's network spawns and removals run; the
// content templates are known to the network by their root names.
class ThrowerSpawnTest : public ThrowerTest
{
protected:
    void SetUp() override
    {
        ThrowerTest::SetUp();
        Engine::ComponentRegistry::Register<TestBoomArea>("TestBoomArea");
        Engine::ComponentRegistry::Register<TestDuck>("TestDuck");
        Engine::ComponentRegistry::Register<TestBoomerang>("TestBoomerang");
        Corvid::Network::CorvidNetwork::SetOfflineMode(true);
        ASSERT_TRUE(Corvid::Network::CorvidNetwork::CreateRoom(Corvid::Network::EnterRoomParams{}));
    }
    // Registers content templates (gear_test/templates/<file>.json) under their root names.
    void Templates(std::initializer_list<const char*> files)
    {
        for (const char* file : files)
        {
            auto loaded = store.LoadTemplate(std::string("templates/") + file + ".json");
            ASSERT_NE(loaded, nullptr) << file;
            Corvid::Network::CorvidNetwork::TemplatePool().RegisterTemplate(loaded->Root().name, loaded);
        }
    }
    template <class T> static std::vector<T*> All() { return Engine::Object::FindObjectsOfType<T>(true); }

    TestStages stages;
};

} // namespace Wobbly::Testing
