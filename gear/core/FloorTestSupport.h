/*
 * Prepares a repeatable world for gear tests and lets them look at the result. The fixture
 * registers components, clears shared state, installs a fake level and loads scenes, while a call
 * log can take the sink's place and record what the server sends. Much of this state is static, so
 * SetUp and TearDown both clean it and the pointers to fixture members are withdrawn before those
 * members are destroyed.
 */
#pragma once
// Test support for the floors, fans, gates and timed effects: the scenes of content/gear_test, a record
// of the server's calls, the medal table and a level with a scene id.
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/ClipAnimation.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonFieldReader.h"
#include "engine/assets/SceneLoader.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/services/Random.h"
#include "framework/loading/ResourceLoader.h"
#include "gear/core/FloorGearLinks.h"
#include "gear/core/GearComponents.h"
#include "gear/core/GearTestSupport.h"
#include "net/objects/sync/SyncTransform.h"
#include "player/roster/PlayerMedal.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/WalkerTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace Wobbly::Testing
{

// Without the environment variable the path is "./content", so the tests then have to run from the
// source directory.
inline std::string ContentRoot()
{
    const char* source = std::getenv("CORVID_SOURCE_DIR");
    return std::string(source != nullptr ? source : ".") + "/content";
}

// Registers what the test scenes name, the engine's animation components among them.
inline void RegisterFloorTestComponents()
{
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<Corvid::Network::CorvidNetworkView>(
        Corvid::Network::CorvidNetworkView::TypeName);
    ComponentRegistry::Register<Corvid::Network::SyncTransform>("SyncTransform");
    ComponentRegistry::Register<Engine::Animator>("Animator");
    ComponentRegistry::Register<Engine::ClipAnimation>("ClipAnimation");
    Engine::RegisterPhysicsComponents();
    RegisterGearComponents();
}

// The server's calls of the floor gear, in order.
class CallLog : public IFloorCallSink
{
public:
    struct Call
    {
        std::string gear;
        std::string method;
        Corvid::Network::Value arguments;
        // Compares gear, method and arguments together, so a test can match a whole expected call
        // or list of calls.
        bool operator==(const Call&) const = default;
    };

    // The log is the current sink for exactly its own lifetime. There is one slot, so use one log
    // at a time: a second takes it over, and the end of either empties it.
    CallLog() { IFloorCallSink::SetCurrent(this); }
    ~CallLog() override { IFloorCallSink::SetCurrent(nullptr); }
    void Sent(const Engine::Component& gear, std::string_view method,
              const Corvid::Network::Value& arguments) override
    {
        // Name and method are copied into strings, so an entry stays readable after the component
        // or the viewed text is gone.
        calls.push_back({gear.GetName(), std::string(method), arguments});
    }
    int Count(std::string_view method) const
    {
        int n = 0;
        for (const Call& call : calls)
            n += call.method == method ? 1 : 0;
        return n;
    }
    std::vector<Call> calls;
};

// Gives -999 when there is no list, the position is past the end or the value has another type.
// For arguments (6.0f, 3), position 1 gives 3 and position 0 gives -999, as a float is not
// converted.
inline int32_t IntArgument(const Corvid::Network::Value& arguments, size_t at)
{
    const auto* list = arguments.Get<Corvid::Network::ObjectArray>();
    if (list == nullptr || at >= list->items.size())
        return -999;
    const auto* value = list->items[at].Get<int32_t>();
    return value != nullptr ? *value : -999;
}

// The float counterpart, equally strict about type: for (6.0f, 3), position 0 gives 6 and position
// 1 gives -999.
inline float FloatArgument(const Corvid::Network::Value& arguments, size_t at)
{
    const auto* list = arguments.Get<Corvid::Network::ObjectArray>();
    if (list == nullptr || at >= list->items.size())
        return -999.0f;
    const auto* value = list->items[at].Get<float>();
    return value != nullptr ? *value : -999.0f;
}

// A gear test on the scenes of content/gear_test.
class FloorSceneTest : public GearTest
{
protected:
    void SetUp() override
    {
        GearTest::SetUp();
        RegisterFloorTestComponents();
        Engine::MaterialLibrary::Clear();
        // A fixed seed gives each test the same random sequence whatever ran before it.
        Engine::Random::SetSeed(7);
        // From here on LevelSceneId answers with the fake level's id instead of 0.
        IWalkerLevel::SetCurrent(&level);
        ClearEvents();
    }
    void TearDown() override
    {
        // The level and the content store are members and still alive here; their static pointers
        // are cleared first so that none is left dangling.
        IWalkerLevel::SetCurrent(nullptr);
        PlayerMedal::ResetMedalConfigurations();
        FrameWork::ResourceLoader::SetAssetStore(nullptr);
        Engine::MaterialLibrary::Clear();
        GearTest::TearDown();
        // The engine's reset runs no destruction hook: nothing may keep a handler of a gone component.
        ClearEvents();
    }
    // Called at both ends of a test, so handlers from an earlier one cannot fire in the next.
    static void ClearEvents()
    {
        GameEventAdapter::Dispose();
        WoodenManLight::OnLightChange.Clear();
    }

    // A scene that fails to load turns every logged error into a test failure and gives null, so
    // the cause shows in the test's output.
    Engine::Scene* Load(std::string_view name)
    {
        Engine::Scene* scene = loader.LoadScene(name);
        if (scene == nullptr)
            for (const std::string& line : log.Lines(Engine::LogKind::Error))
                ADD_FAILURE() << line;
        return scene;
    }
    template <class T> T* Find(std::string_view path)
    {
        Engine::SceneObject* object = Engine::SceneObject::Find(path);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }
    static Engine::SceneObject* Object(std::string_view path) { return Engine::SceneObject::Find(path); }

    // The order counts: the loader needs its store before the table is requested, and the reset
    // drops rows from an earlier load. Wait blocks until the table has been read.
    void LoadMedalTable()
    {
        content = std::make_unique<Engine::AssetStore>(ContentRoot());
        FrameWork::ResourceLoader::SetAssetStore(content.get());
        PlayerMedal::ResetMedalConfigurations();
        PlayerMedal::InitPlayerMedal()->Wait();
    }
    // A character with a profile, whose medals are recorded.
    GearCharacter Racer(const std::string& name, Who who, uint64_t uid, Engine::Vector3 at = {})
    {
        // The profile is attached after the character is made; AwardMedal returns false for a
        // character without one.
        GearCharacter c = MakeCharacter(name, who, at);
        auto profile = std::make_shared<PlayerBasicInfo>();
        profile->UID = uid;
        profile->IsAI = who == Who::Bot;
        c.object->GetComponent<PlayerBase>()->PlayerWrap()->UpdateUserPlayerInfo(profile, nullptr);
        return c;
    }
    static std::vector<uint32_t> Medals(const GearCharacter& c)
    {
        std::vector<uint32_t> ids;
        // Each medal entry holds a list of ids; they are joined into one list in entry order, so
        // an id won twice appears twice.
        for (const auto& won :
             c.object->GetComponent<PlayerBase>()->PlayerWrap()->BasicInfo()->Medals.Medals())
            ids.insert(ids.end(), won.ids.begin(), won.ids.end());
        return ids;
    }
    // Frames of the physics step until `seconds` have passed.
    static void Seconds(float seconds) { Steps(static_cast<int>(seconds / kStep + 0.5f)); }

    FakeLevel level;
    // Declared before the loader that is built from it, and rooted in gear_test, unlike content,
    // which covers the whole content folder.
    Engine::AssetStore store{ContentRoot() + "/gear_test"};
    Engine::SceneLoader loader{store};
    std::unique_ptr<Engine::AssetStore> content;
};

// A controller whose one layer plays the named states, each `length` seconds, with float parameters.
inline std::shared_ptr<const Engine::AnimatorController>
StatesController(const std::vector<std::string>& states,
                 const std::vector<std::pair<std::string, float>>& floats = {})
{
    auto controller = std::make_shared<Engine::AnimatorController>();
    for (const auto& [name, value] : floats)
    {
        Engine::AnimatorControllerParameter parameter;
        parameter.name = name;
        parameter.defaultFloat = value;
        controller->parameters.push_back(parameter);
    }
    Engine::AnimatorControllerLayer layer;
    layer.name = "Base Layer";
    for (const std::string& name : states)
    {
        Engine::AnimatorState state;
        state.name = name;
        state.length = 4.0f;
        layer.states.push_back(state);
    }
    // The first name listed becomes the starting state: {"idle", "break"} starts in "idle".
    layer.defaultState = states.empty() ? std::string() : states.front();
    controller->layers.push_back(layer);
    Engine::LoadErrors errors("controller");
    // Prepare comes last, when the parameters and the layer are already in place.
    controller->Prepare(errors);
    return controller;
}

} // namespace Wobbly::Testing
