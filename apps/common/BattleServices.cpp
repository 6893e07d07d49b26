/*
 * Connects the characters, the level flow and the medal code to gear, bots, messages and logging
 * by filling global hooks while a BattleServices object lives. The constructor points the
 * character interfaces at relay objects it owns and assigns callbacks to the flow classes; the
 * destructor withdraws them before the members they point into are destroyed. A gear call passes
 * through CharacterGear to the component or list concerned, a battle message through
 * CharacterEvents to the event hub. The hook that clears the gear pool also empties the shocked
 * and inked lists.
 */
#include "apps/common/BattleServices.h"

#include "apps/common/LevelResult.h"
#include "engine/loop/FrameProbe.h"
#include "engine/loop/Runtime.h"
#include "bots/NpcBehaviour.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "framework/config/AppConfig.h"
#include "gear/core/BreakableObstacle.h"
#include "gear/core/CorvidGearBase.h"
#include "gear/core/GearFactory.h"
#include "gear/core/_CorvidGearBase.h"
#include "gear/hazards/ElectricStone.h"
#include "gear/hazards/Seesaw.h"
#include "match/CorvidGameFlowManager.h"
#include "match/GameFlowController.h"
#include "match/common/GameEventAdapter.h"
#include "match/common/GameMessageStruct.h"
#include "match/logs/AcLogConvert.h"
#include "match/logs/Aclogger.h"
#include "player/character/CharacterServices.h"
#include "player/character/PlayerBase.h"
#include "player/respawn/RespawnServices.h"
#include "player/roster/PlayerMedal.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"
#include "ui/hud/relay/RPCDistributeManager.h"

#include <algorithm>
#include <vector>

namespace Wobbly
{
namespace
{
using WalkerList = std::vector<Engine::Ref<AdvancedWalkerController>>;

bool Holds(const WalkerList& list, const AdvancedWalkerController& walker)
{
    return std::any_of(list.begin(), list.end(),
                       [&walker](const auto& entry) { return entry.Get() == &walker; });
}

// Keeps a walker listed once however often it is added, so a single Remove takes it out. Null
// entries are dropped first, which stops the list from growing with walkers that are gone.
void Add(WalkerList& list, AdvancedWalkerController& walker)
{
    std::erase_if(list, [](const auto& entry) { return entry.Get() == nullptr; });
    if (!Holds(list, walker))
        list.emplace_back(&walker);
}

void Remove(WalkerList& list, const AdvancedWalkerController& walker)
{
    std::erase_if(list,
                  [&walker](const auto& entry) { return entry.Get() == nullptr || entry.Get() == &walker; });
}

// With no AppConfig installed the answer is false, so the process is treated like any role other
// than a server.
bool DedicatedServer()
{
    const AppConfig* config = AppConfig::Instance();
    return config != nullptr && config->Platform() == RuntimeType::server;
}

// The level gear the characters relay to. The seesaw's attack and fly call find the seesaw by view id;
// an attack reaches the breakable obstacle on the object it hit; the shocked walkers
// are the plain electric stone's list and the inked walkers are kept here for the ink area; a bot's behaviour
// follows its character's visibility.
class CharacterGear final : public ICharacterGear
{
public:
    // True means an obstacle component was found on the object itself, not that it broke: one that
    // is already breaking still gives true. False tells the caller there was nothing to attack.
    bool AttackBreakable(Engine::SceneObject& object, PlayerBase& attacker) override
    {
        BreakableObstacle* obstacle = object.GetComponent<BreakableObstacle>();
        if (obstacle == nullptr)
            return false;
        obstacle->BeAttack(&attacker);
        return true;
    }
    void AttackSeesaw(int32_t seesawViewId, float, PlayerBase& attacker) override
    {
        SeesawGear::AttackFromCommand(seesawViewId, attacker);
    }
    void FlyLocalPlayerBySeesaw(int32_t seesawViewId, float rotateSpeed) override
    {
        SeesawGear::FlyFromCall(seesawViewId, rotateSpeed);
    }
    // The shocked walkers are the plain electric stone's class-wide list.
    bool IsShocked(const AdvancedWalkerController& walker) const override
    {
        return ElectricStonePlain::IsShocked(walker);
    }
    void AddShocked(AdvancedWalkerController& walker) override { ElectricStonePlain::AddShocked(walker); }
    void RemoveShocked(AdvancedWalkerController& walker) override
    {
        ElectricStonePlain::RemoveShocked(walker);
    }
    // A dedicated server runs no ink routine, so its list stays empty: there the walker's own flag counts.
    bool IsInked(const AdvancedWalkerController& walker) const override
    {
        // The list counts on every role, the flag only on a dedicated server. On a host, a walker
        // with its flag set but not listed is therefore not inked yet.
        return Holds(_inked, walker) || (DedicatedServer() && walker.IsInked());
    }
    void AddInked(AdvancedWalkerController& walker) override { Add(_inked, walker); }
    void RemoveInked(AdvancedWalkerController& walker) override { Remove(_inked, walker); }
    void ResetBotBehaviour(PlayerBase& character, bool visible) override
    {
        if (NpcBehaviour* behaviour = character.GetComponent<NpcBehaviour>())
            behaviour->DoReset(visible);
    }

    // The level-wide lists of characters end with their level.
    void ClearLevelLists()
    {
        // The inked list belongs to this relay, the shocked list to the ElectricStonePlain class,
        // so clearing one does not touch the other. A walker left in either would still count in
        // the next level.
        _inked.clear();
        ElectricStonePlain::ClearShocked();
    }

private:
    WalkerList _inked;
};

// The event hub as the characters and the level flows raise it. Their battle messages are raised on each
// peer by the handlers that carry the event (a hit, a fall, a goal, a score); a phone's message model
// listens and hands them to its feed, while a dedicated server has no listener and builds none.
class CharacterEvents final : public ICharacterEvents
{
public:
    bool HasBattleMessageListeners() const override { return !GameEventAdapter::GameMessage.Empty(); }
    void RaiseBattleMessage(const CharacterBattleMessage& raised) override
    {
        GameMessageStruct message;
        // The cast carries the number over unchanged, so CharacterMessageType and GameMessageType
        // must keep matching values: a raised 5 arrives as PlayerDrop. Renumbering one enum alone
        // would relabel messages without a compile error.
        message.MessageType = static_cast<GameMessageType>(raised.type);
        message.TriggerPlayerInfo = raised.trigger;
        message.TargetPlayerInfoList = raised.targets;
        message.EffectValue = raised.effectValue;
        message.TriggerTime = raised.triggerTime;
        GameEventAdapter::GameMessage.Invoke(message);
    }
    bool HasConferenceIdListeners() const override { return !GameEventAdapter::OnUpdateConferenceId.Empty(); }
    void RaiseGroupConferenceId(uint64_t conferenceId) override
    {
        GameEventAdapter::OnUpdateConferenceId.Invoke(conferenceId);
    }
};

// The battle event log's records of characters, on a dedicated server; nothing while no log runs.
class PlayerEventLog final : public IPlayerEventLog
{
public:
    void LogItemUse(const PlayerWrapper& record, Engine::Vector3 location, int32_t itemId) override
    {
        // The record methods of this class share one guard. Aclogger::instance is looked up at
        // each call, so a log that starts or stops later is respected, and a record without
        // BasicInfo is dropped because the log profile is built from it.
        if (Aclogger* log = Aclogger::instance; log != nullptr && record.BasicInfo())
            log->AcLogItemUse(ToAcLogProfile(*record.BasicInfo()), location, itemId, record.BattleGroupId());
    }
    void SavePlayerEnterSavePoint(const PlayerWrapper& record, int32_t groupIndex) override
    {
        if (Aclogger* log = Aclogger::instance; log != nullptr && record.BasicInfo())
            log->SavePlayerEnterSavePoint(ToAcLogProfile(*record.BasicInfo()), groupIndex);
    }
    // Takes the index of a point, while the other two save point records take a group index. Both
    // are plain integers, so the compiler will not notice a mix-up.
    void LogSavePointRevive(const PlayerWrapper& record, int32_t pointIndex) override
    {
        if (Aclogger* log = Aclogger::instance; log != nullptr && record.BasicInfo())
            log->AcLogSavePointRevive(ToAcLogProfile(*record.BasicInfo()), pointIndex);
    }
    void LogSavePoint(const PlayerWrapper& record, int32_t groupIndex) override
    {
        if (Aclogger* log = Aclogger::instance; log != nullptr && record.BasicInfo())
            log->AcLogSavePoint(ToAcLogProfile(*record.BasicInfo()), groupIndex);
    }
    void LogLevel8Fail(const PlayerWrapper& record) override
    {
        if (Aclogger* log = Aclogger::instance; log != nullptr && record.BasicInfo())
            log->AcLogLevel8Fail(ToAcLogProfile(*record.BasicInfo()));
    }
    void LogLevel13Fail(const PlayerWrapper& record) override
    {
        if (Aclogger* log = Aclogger::instance; log != nullptr && record.BasicInfo())
            log->AcLogLevel13Fail(ToAcLogProfile(*record.BasicInfo()));
    }
};

template <class Gear> void ResetEvery()
{
    for (Gear* gear : Engine::Object::FindObjectsOfType<Gear>())
        gear->ResetGear();
}

// Runs in the constructor's initialiser list, before the tick engine is built. The layer table is
// loaded ahead of the world, and a failed load is only logged: the caller gets a world either way.
std::unique_ptr<Engine::PhysicsWorld> MakeWorld()
{
    const std::string layers = Engine::Application::StreamingAssetsPath() + "/layers/layers.json";
    std::string error;
    if (!Engine::PhysicsLayers::LoadFile(layers, &error))
        Engine::Log::Error("battle: " + error + "; every layer collides with every other");
    return std::make_unique<Engine::PhysicsWorld>();
}

} // namespace

// Defined here so that the header needs only a forward declaration. Being held through a pointer,
// the relays keep fixed addresses for the raw pointers that the constructor hands out.
struct BattleServices::Relays
{
    CharacterGear gear;
    CharacterEvents events;
    PlayerEventLog eventLog;
    // Remembers the choice made at construction, since the platform setting may have changed or
    // gone by the time the destructor runs.
    bool eventLogInstalled = false;
};

BattleServices::BattleServices() : _world(MakeWorld()), _relays(std::make_unique<Relays>())
{
    ICharacterGear::SetCurrent(&_relays->gear);
    ICharacterEvents::SetCurrent(&_relays->events);
    if (DedicatedServer())
    {
        IPlayerEventLog::SetCurrent(&_relays->eventLog);
        _relays->eventLogInstalled = true;
    }
    PlayerMedal::SetAnnouncer(
        [](PlayerBase& winner, const Template::MedalConfiguration& row)
        { winner.PlayerGetMedal(row.FileName(), row.MedalName(), row.BaseMapAnimation()); });
    CorvidGameFlowManager::ResetAllGear = []
    {
        // The search for one base does not reach gears of the other, so both passes are needed.
        ResetEvery<CorvidGearBase>();
        ResetEvery<_CorvidGearBase>();
    };
    CorvidGameFlowManager::ClearGearFactoryPool = [gear = &_relays->gear]
    {
        GearFactory::Instance()->ClearPool();
        gear->ClearLevelLists();
    };
    CorvidGameFlowManager::DisposeGearFactory = [] { GearFactory::Instance()->Dispose(); };
    // Counted while a level is played; a new level starts the figures afresh.
    _frameProbe = std::make_unique<Engine::FrameProbe>();
    // Answers whether the current frame counts. The lambda is mutable because it remembers the
    // last flow seen: the first call with flow A resets the probe and later calls do not; while no
    // flow exists the answer is false and the figures stay; when flow B appears the probe is reset
    // once more. Frames outside the Gaming state are left out.
    _frameProbe->SetGate(
        [probe = _frameProbe.get(), level = Engine::Ref<CorvidGameFlowManager>()]() mutable
        {
            CorvidGameFlowManager* flow = CorvidGameFlowManager::instance;
            if (flow != nullptr && flow != level.Get())
            {
                level = flow;
                probe->Reset();
            }
            return flow != nullptr && flow->State() == GameState::Gaming;
        });
    Engine::Runtime::Get().SetFrameProbe(_frameProbe.get());
    // Reads the probe without resetting it, so the report has to come before the gate first sees
    // the next level's flow.
    GameFlowController::LevelResultReport = [probe = _frameProbe.get()](const GameFlowController& controller)
    {
        Engine::Log::Info(LevelResultTable(controller));
        Engine::Log::Info("level frame times: " + Engine::FrameProbe::Describe(probe->Read()));
    };
    GameFlowController::BattleResultReport = [](const GameFlowController& controller)
    { Engine::Log::Info(FinalStandingsTable(controller)); };
    GameFlowController::CreateMessageRelay = [] { RPCDistributeManager::Instance()->Init(); };
}

// The members are destroyed after this body in reverse order of declaration: probe, relays, tick
// engine, world. Whatever still points at the probe or the relays has to be withdrawn here.
BattleServices::~BattleServices()
{
    // The probe, like the relays further down, is withdrawn only if it is still the current one,
    // so a replacement installed by other code stays in place.
    if (Engine::Runtime::Get().GetFrameProbe() == _frameProbe.get())
        Engine::Runtime::Get().SetFrameProbe(nullptr);
    GameFlowController::LevelResultReport = nullptr;
    GameFlowController::BattleResultReport = nullptr;
    GameFlowController::CreateMessageRelay = nullptr;
    CorvidGameFlowManager::ResetAllGear = nullptr;
    CorvidGameFlowManager::ClearGearFactoryPool = nullptr;
    CorvidGameFlowManager::DisposeGearFactory = nullptr;
    PlayerMedal::SetAnnouncer(nullptr);
    if (_relays->eventLogInstalled && IPlayerEventLog::Current() == &_relays->eventLog)
        IPlayerEventLog::SetCurrent(nullptr);
    if (ICharacterEvents::Current() == &_relays->events)
        ICharacterEvents::SetCurrent(nullptr);
    if (ICharacterGear::Current() == &_relays->gear)
        ICharacterGear::SetCurrent(nullptr);
}

} // namespace Wobbly
