/*
 * Gives respawn tests a scene in which the code under test finds doubles through the usual
 * Current() lookups. RespawnTest owns the doubles as members, installs their addresses in SetUp
 * and clears the respawn ones in TearDown. A test steers them by writing their public fields and
 * afterwards reads what they recorded. The builders create characters, save groups and start
 * points with the components the respawn code searches for, and As() switches the process role in
 * the middle of a test.
 */
#pragma once
// Test support for the respawn code and the item slot: recording doubles of the level flow, the event
// log and the presentation, a start point, and a walker scene whose characters carry a network view.
#include "engine/physics/BoxCollider.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/Transform.h"
#include "engine/services/Random.h"
#include "match/common/IGameFlowController.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/client/NetworkHandler.h"
#include "player/character/CharacterRendering.h"
#include "player/respawn/RespawnServices.h"
#include "player/respawn/SavePoint.h"
#include "player/respawn/SavePointGroup.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/WalkerTestSupport.h"

#include <string>
#include <vector>

namespace Wobbly::Testing
{

// FlowKind and GameTimeTick return whatever the test last wrote; the clock does not advance by
// itself.
class FakeLevelFlow : public IPlayerLevelFlow
{
public:
    RespawnFlowKind kind = RespawnFlowKind::Other;
    float gameTime = 0.0f;
    // Borrowed pointers in order of arrival, good for comparing while the characters still exist.
    std::vector<PlayerBase*> entered;

    RespawnFlowKind FlowKind() const override { return kind; }
    float GameTimeTick() const override { return gameTime; }
    void PlayerEnterSavePoint(PlayerBase& character) override { entered.push_back(&character); }
};

// Records each call as "<record> <value>".
class FakeEventLog : public IPlayerEventLog
{
public:
    std::vector<std::string> records;

    void LogItemUse(const PlayerWrapper&, Engine::Vector3, int32_t itemId) override
    {
        records.push_back("item_use " + std::to_string(itemId));
    }
    void SavePlayerEnterSavePoint(const PlayerWrapper&, int32_t groupIndex) override
    {
        records.push_back("enter " + std::to_string(groupIndex));
    }
    void LogSavePointRevive(const PlayerWrapper&, int32_t pointIndex) override
    {
        records.push_back("revive " + std::to_string(pointIndex));
    }
    void LogSavePoint(const PlayerWrapper&, int32_t groupIndex) override
    {
        records.push_back("savepoint " + std::to_string(groupIndex));
    }
    void LogLevel8Fail(const PlayerWrapper&) override { records.push_back("level8_fail"); }
    void LogLevel13Fail(const PlayerWrapper&) override { records.push_back("level13_fail"); }
};

// Keeps effect names and a count of camera resets; poses and the camera target are dropped, so
// tests cannot check them here.
class FakeRespawnPresentation : public IRespawnPresentation
{
public:
    std::vector<std::string> effects;
    int cameraResets = 0;

    void SpawnEffect(const std::string& templateName, Engine::Vector3, Engine::Quaternion) override
    {
        effects.push_back(templateName);
    }
    void ResetCamera(Engine::Transform&) override { ++cameraResets; }
};

class FakeStartPoint : public Engine::Component, public IStartPointRegister
{
public:
    bool replaceable = false;
    bool IsReplacable() const override { return replaceable; }
};

// Its existence is what matters: the reset volumes ask whether a controller is installed.
// IsWaiting says no, so the match counts as past its waiting phase.
class FakeFlowController : public IGameFlowController
{
public:
    bool IsWaiting() const override { return false; }
    void NotifyCurrentPlayers(int32_t, const PlayerWrapper&) override {}
};

// A walker scene (floor top at y = 0) whose characters carry network views, with every double of the
// respawn code installed. The process role is the dedicated server unless a test says otherwise.
class RespawnTest : public WalkerTest
{
protected:
    void SetUp() override
    {
        WalkerTest::SetUp();
        // Network state is static and outlives a test, so it is cleared on both sides: here
        // against leftovers from earlier tests, and in TearDown for the next one.
        Corvid::Network::CorvidNetwork::ResetProcessState();
        Corvid::Network::NetworkHandler::ResetProcessState();
        // The role is static too, so this line also undoes an As() call made by the previous test.
        Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
        IWalkerLevel::SetCurrent(&level);
        IPlayerLevelFlow::SetCurrent(&flow);
        IPlayerEventLog::SetCurrent(&eventLog);
        IRespawnPresentation::SetCurrent(&respawnPresentation);
        // A fixed seed makes the random point picks repeat from run to run; a test that needs
        // other draws seeds again.
        Engine::Random::SetSeed(7);
    }
    void TearDown() override
    {
        // The doubles die with the fixture, right after TearDown, so pointers left installed would
        // dangle. They go before the base teardown, which therefore finds null services if it runs
        // any respawn code.
        IPlayerLevelFlow::SetCurrent(nullptr);
        IPlayerEventLog::SetCurrent(nullptr);
        IRespawnPresentation::SetCurrent(nullptr);
        // SetUp installs no controller, but derived fixtures do, such as the one for the reset
        // volumes; clearing it here covers them all.
        IGameFlowController::SetInstance(nullptr);
        WalkerTest::TearDown();
        Corvid::Network::NetworkHandler::ResetProcessState();
        Corvid::Network::CorvidNetwork::ResetProcessState();
    }

    static void As(RuntimeType role) { Corvid::Network::NetworkBehaviorAdapter::RuntimeType = role; }

    // A character with a network view (`mine`: controlled by this process) and a skinned mesh.
    template <class Behaviour>
    std::unique_ptr<Character> NetworkCharacter(Engine::Vector3 position, Behaviour** behaviour, bool mine,
                                                CharacterKind kind = CharacterKind::Human)
    {
        auto c = MakeCharacter(position, kind, mine);
        // The reset volumes pass over characters without this tag.
        c->object->SetTag("Player");
        auto* view = c->object->AddComponent<Corvid::Network::CorvidNetworkView>();
        // Ids count up from 5001 within a test, so each character has its own and records that
        // name an id stay unambiguous.
        view->SetViewID(nextViewId++);
        view->SetIsMine(mine);
        // The skin is a child object, as Visible() searches the children for renderers.
        Engine::SceneObject* skin = Engine::SceneObject::Create("Body");
        skin->GetTransform()->SetParent(c->object->GetTransform(), false);
        skin->AddComponent<Engine::SkinnedMeshRenderer>();
        *behaviour = c->object->AddComponent<Behaviour>();
        // The behaviour went on last, when tag, view and skin were already in place. The pointer
        // handed out belongs to the character's object and is valid as long as that lives.
        return c;
    }

    // One disabled renderer makes the character count as hidden; a character with no renderer at
    // all counts as visible.
    static bool Visible(const Character& c)
    {
        for (Engine::SkinnedMeshRenderer* r :
             c.object->GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true))
        {
            if (!r->Enabled())
                return false;
        }
        return true;
    }

    // A group at `position` whose trigger volume is a 4 x 2 x 4 box, with one save point per offset.
    static SavePointGroup* Group(Engine::Vector3 position, int32_t index,
                                 const std::vector<Engine::Vector3>& points)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("SavePointGroup");
        object->GetTransform()->SetPosition(position);
        auto* volume = object->AddComponent<Engine::BoxCollider>();
        volume->SetSize({4.0f, 2.0f, 4.0f});
        volume->SetIsTrigger(true);
        auto* group = object->AddComponent<SavePointGroup>();
        group->index = index;
        // Points are parented in list order, so the offset at position i becomes child i, which is
        // the id that SavePointGroup uses.
        for (size_t i = 0; i < points.size(); ++i)
        {
            Engine::SceneObject* child = Engine::SceneObject::Create("Point" + std::to_string(i));
            child->GetTransform()->SetParent(object->GetTransform(), false);
            // Offsets are relative to the group: with the group at x = 20, an offset of -3 puts
            // the point at x = 17.
            child->GetTransform()->SetLocalPosition(points[i]);
            // Each point repeats the group's index, as level data does.
            child->AddComponent<SavePoint>()->_index = index;
        }
        return group;
    }

    // A start point on the floor at `position` (a trigger volume with a register and a save point).
    static Engine::SceneObject* StartPoint(Engine::Vector3 position, bool replaceable, int32_t index = 0)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("StartPoint");
        object->GetTransform()->SetPosition(position);
        auto* volume = object->AddComponent<Engine::BoxCollider>();
        volume->SetSize({1.0f, 1.0f, 1.0f});
        volume->SetIsTrigger(true);
        // The register and the save point share one object, so code that finds one can reach the
        // other.
        object->AddComponent<FakeStartPoint>()->replaceable = replaceable;
        object->AddComponent<SavePoint>()->_index = index;
        return object;
    }

    FakeLevel level;
    FakeLevelFlow flow;
    FakeEventLog eventLog;
    FakeRespawnPresentation respawnPresentation;
    // Belongs to the fixture, so numbering starts again at 5001 in each test.
    int32_t nextViewId = 5001;
};

} // namespace Wobbly::Testing
