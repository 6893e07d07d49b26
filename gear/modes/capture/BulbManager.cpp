#include "gear/modes/capture/BulbManager.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"
#include "gear/core/FloorGearLinks.h"
#include "gear/modes/capture/Bulb.h"
#include "gear/modes/capture/CaptureLinks.h"
#include "match/CorvidGameFlowManager.h"
#include "match/common/GameEventAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/wire/Value.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"

#include <algorithm>
#include <string>

namespace Wobbly
{
namespace
{
using Corvid::Network::ObjectArray;
using Corvid::Network::Value;

BulbManager* gBulbManager = nullptr;
BulbMgr_Level14* gLevel14 = nullptr;

void MaterialList(Engine::FieldVisitor& f, std::string_view name,
                  std::vector<std::shared_ptr<Engine::Material>>& list)
{
    std::vector<std::string> names;
    for (const auto& material : list)
        names.push_back(material ? material->name : std::string());
    const std::vector<std::string> before = names;
    f.Field(name, names);
    if (names == before)
        return;
    list.clear();
    for (const std::string& each : names)
        list.push_back(each.empty() ? nullptr : Engine::MaterialLibrary::Get(each));
}

template <class T> T* At(const std::vector<Engine::Ref<T>>& list, int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)].Get()
                                                                  : nullptr;
}

bool Usable(const Bulb& bulb)
{
    return !bulb.IsLit() && bulb.IsActiveAndEnabled();
}

Engine::Vector3 Flat(Engine::Vector3 v)
{
    return {v.x, 0.0f, v.z};
}

// The steering pass step both managers share for a bot that looks for a bulb: go to the best one and make
// it dearer for the bots after it.
void SendToBest(IOccupyBotInput& bot, Bulb& best, int32_t team)
{
    bot.ResetTarget(Flat(best.GetTransform()->Position()), false);
    BulbManager::addScore(best, team, BulbManager::kFindOwnCost);
    for (int32_t other = 0; other < 4; ++other)
        if (other != team)
            BulbManager::addScore(best, other, BulbManager::kFindOtherCost);
}

void MarkHeld(Bulb& held, int32_t team)
{
    BulbManager::addScore(held, team, BulbManager::kOccupyOwnCost);
    for (int32_t other = 0; other < 4; ++other)
        if (other != team)
            BulbManager::addScore(held, other, BulbManager::kOccupyOtherCost);
}

IOccupyBotInput* OccupyInput(PlayerBase* character)
{
    Engine::SceneObject* object = character != nullptr ? character->GetSceneObject() : nullptr;
    return object != nullptr ? object->GetComponent<IOccupyBotInput>() : nullptr;
}

// Each playing character's occupy input (null for none), in list order. A bot's input is rebuilt when the
// bot is hidden and shown again, so the kept input is checked against the character's current one.
const OccupyBotInputs& InputsOf(const std::vector<PlayerBase*>& playing, OccupyBotInputs& cache)
{
    bool same = playing.size() == cache.size();
    for (size_t i = 0; same && i < playing.size(); ++i)
        same = cache[i].first.Get() == playing[i] && cache[i].second == OccupyInput(playing[i]);
    if (same)
        return cache;
    cache.clear();
    for (PlayerBase* character : playing)
        cache.emplace_back(Engine::Ref<PlayerBase>(character), OccupyInput(character));
    return cache;
}
} // namespace

// ---------------- BulbManager ----------------

BulbManager::BulbManager() = default;

BulbManager::~BulbManager()
{
    if (gBulbManager == this)
        gBulbManager = nullptr;
}

BulbManager* BulbManager::Instance()
{
    return gBulbManager;
}

void BulbManager::OnCreated()
{
    NetworkBehaviorAdapter::OnCreated();
    gBulbManager = this;
}

void BulbManager::OnDestroyed()
{
    if (_gameStartSubscription != 0)
        GameEventAdapter::OnServerGameStart.Remove(_gameStartSubscription);
    _gameStartSubscription = 0;
    if (gBulbManager == this)
        gBulbManager = nullptr;
    NetworkBehaviorAdapter::OnDestroyed();
}

void BulbManager::OnBegin()
{
    NetworkBehaviorAdapter::OnBegin();
    if (_gameStartSubscription == 0)
        _gameStartSubscription = GameEventAdapter::OnServerGameStart.Add([this] { ServerGameStart(); });
    CollectBulbs();
    groupLeftBulbCount.fill(0);
    for (size_t i = 0; i < bulbArray.size(); ++i)
    {
        Bulb* bulb = bulbArray[i];
        bulb->bulbID = static_cast<int32_t>(i);
        if (GroupInRange(bulb->groupIndex))
            ++groupLeftBulbCount[static_cast<size_t>(bulb->groupIndex)];
        else
            Engine::Log::Warning("BulbManager: bulb " + bulb->GetSceneObject()->GetName() +
                                 " names light group " + std::to_string(bulb->groupIndex) +
                                 ", outside 0 to 3; left out of the group counts");
    }
    leftBulbCount = static_cast<int32_t>(bulbArray.size());
    _candidates.reserve(bulbArray.size());
    _passBulbs.reserve(bulbArray.size());
}

void BulbManager::CollectBulbs()
{
    bulbArray = GetComponentsInChildren<Bulb>(false);
}

void BulbManager::RemoveBulb(Bulb& bulb)
{
    Corvid::Network::CorvidNetworkView* view = bulb.corvidView();
    bulb.GetSceneObject()->SetActive(false);
    --leftBulbCount;
    if (GroupInRange(bulb.groupIndex))
        --groupLeftBulbCount[static_cast<size_t>(bulb.groupIndex)];
    FloorGear::ClientRpc(*this, "RpcDeleteBulbClient",
                         Value(ObjectArray{{Value(view != nullptr ? view->ViewID() : 0)}}));
}

void BulbManager::ServerGameStart()
{
    if (!isServer())
        return;
    CollectBulbs();
    bigBulbList.clear();
    for (Bulb* bulb : bulbArray)
        if (bulb->isBigBulb)
            bigBulbList.push_back(bulb);
    if (!bigBulbList.empty())
        RemoveBulb(*bigBulbList[static_cast<size_t>(
            Engine::Random::Range(0, static_cast<int>(bigBulbList.size())))]);
    for (int32_t group = 0; group < kGroups; ++group)
    {
        Engine::Transform* parent = At(lightGroupTran, group);
        if (parent == nullptr)
            continue;
        const int32_t keep = group < static_cast<int32_t>(groupKeepBulbCount.size())
                                 ? groupKeepBulbCount[static_cast<size_t>(group)]
                                 : 0;
        _candidates.clear();
        for (Bulb* bulb : parent->GetSceneObject()->GetComponentsInChildren<Bulb>(false))
            if (!bulb->isBigBulb)
                _candidates.push_back(bulb);
        while (static_cast<int32_t>(_candidates.size()) > keep)
        {
            const auto at =
                static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(_candidates.size())));
            Bulb* removed = _candidates[at];
            _candidates.erase(_candidates.begin() + static_cast<std::ptrdiff_t>(at));
            RemoveBulb(*removed);
        }
    }
    if (isServerOnly())
        RpcGroupLightOffClient();
    FloorGear::ClientRpc(*this, "RpcGroupLightOffClient");
}

void BulbManager::OneLightUp(Bulb& bulb)
{
    if (!isServer())
        return;
    --leftBulbCount;
    if (GroupInRange(bulb.groupIndex))
        --groupLeftBulbCount[static_cast<size_t>(bulb.groupIndex)];
    if (leftBulbCount < 1)
        if (CorvidGameFlowManager* flow = CorvidGameFlowManager::instance)
            flow->EndGameImmediate();
    for (int32_t group = 0; group < kGroups; ++group)
        if (groupLeftBulbCount[static_cast<size_t>(group)] < 1)
        {
            if (isServerOnly())
                RpcGroupLightUpClient(group);
            FloorGear::ClientRpc(*this, "RpcGroupLightUpClient", Value(ObjectArray{{Value(group)}}));
        }
    CalculatePath();
}

void BulbManager::AddOccupyCount(PlayerBase* character)
{
    if (character == nullptr)
        return;
    for (auto& [who, count] : playerOccupyLightCount)
        if (who.Get() == character)
        {
            ++count;
            return;
        }
    playerOccupyLightCount.emplace_back(Engine::Ref<PlayerBase>(character), 1);
}

std::shared_ptr<PlayerBasicInfo> BulbManager::MostOccupyPlayer() const
{
    const PlayerBase* best = nullptr;
    int32_t most = 0;
    for (const auto& [who, count] : playerOccupyLightCount)
        if (who && (best == nullptr || count > most))
        {
            best = who.Get();
            most = count;
        }
    if (best == nullptr || !best->PlayerWrap())
        return nullptr;
    return best->PlayerWrap()->BasicInfo();
}

void BulbManager::addScore(Bulb& bulb, int32_t team, float amount)
{
    bulb.AddAiScore(team, amount);
}

void BulbManager::OnFrame()
{
    if (_timer < TimerLimit)
    {
        _timer += Engine::Time::DeltaTime();
        return;
    }
    _timer = 0.0f;
    if (isServer())
        CalculatePath();
}

void BulbManager::CalculatePath()
{
    if (!isServer())
        return;
    _passBulbs.clear();
    for (Bulb* bulb : bulbArray)
    {
        bulb->aiScore.fill(0.0f);
        _passBulbs.emplace_back(bulb->GetTransform()->Position(), Usable(*bulb));
    }
    PlayerManager* roster = PlayerManager::Instance();
    if (roster == nullptr)
        return;
    const float dt = Engine::Time::DeltaTime();
    for (const auto& [who, bot] : InputsOf(roster->PlayingPlayerList(), _botInputs))
    {
        PlayerBase* character = who.Get();
        if (bot == nullptr || character == nullptr)
            continue;
        const int32_t t = character->GetGroupId();
        if (bot->GetOccupyState() == OccupyState::RandomMove)
        {
            if (bot->GetBulb() == nullptr && !bulbArray.empty())
                bot->SetBulb(bulbArray[static_cast<size_t>(
                    Engine::Random::Range(0, static_cast<int>(bulbArray.size())))]);
            if (Bulb* target = bot->GetBulb())
                bot->ResetTarget(target->GetTransform()->Position(), false);
            if (bot->GetRandomMoveTimer() < IOccupyBotInput::randomMoveTimeLimit)
                bot->SetRandomMoveTimer(bot->GetRandomMoveTimer() + dt);
            else
            {
                bot->SetRandomMoveTimer(0.0f);
                bot->SetOccupyState(OccupyState::Find);
                bot->SetBulb(nullptr);
            }
            continue;
        }
        const Engine::Vector3 from = character->GetTransform()->Position();
        float bestValue = kSearchStart;
        Bulb* best = bulbArray.empty() ? nullptr : bulbArray.front();
        for (size_t i = 0; i < bulbArray.size(); ++i)
        {
            if (!_passBulbs[i].second)
                continue;
            const float value =
                Engine::Vector3::Distance(from, _passBulbs[i].first) + bulbArray[i]->AiScore(t);
            if (value < bestValue)
            {
                bestValue = value;
                best = bulbArray[i];
            }
        }
        if (bot->GetOccupyState() == OccupyState::Occupy)
        {
            Bulb* held = bot->GetBulb();
            if (best != nullptr && held != best && held != nullptr && held->AiScore(t) >= kLeaveBulbCost)
            {
                bot->SetOccupyState(OccupyState::Find);
                bot->ResetTarget(Flat(best->GetTransform()->Position()), false);
            }
        }
        // A bot that just left its bulb looks in the same pass.
        if (bot->GetOccupyState() == OccupyState::Find && best != nullptr)
            SendToBest(*bot, *best, t);
        if (bot->GetOccupyState() == OccupyState::Occupy)
            if (Bulb* held = bot->GetBulb())
                MarkHeld(*held, t);
    }
}

void BulbManager::RpcDeleteBulbClient(int32_t viewId)
{
    if (Corvid::Network::CorvidNetworkView* view = Corvid::Network::CorvidNetwork::GetNetworkView(viewId))
        view->GetSceneObject()->SetActive(false);
}

void BulbManager::ShowGroup(int32_t group, bool lit)
{
    if (turnOnGroupLight)
        if (Engine::Transform* lamp = At(groupLightTran, group))
            lamp->GetSceneObject()->SetActive(lit);
    if (!turnOnGroupFloor)
        return;
    Engine::Transform* floor = At(groupFloorTran, group);
    if (floor == nullptr)
        return;
    std::shared_ptr<Engine::Material> material = turnOnFloorMaterial;
    if (!lit)
        material = group < static_cast<int32_t>(groupFloorMat.size())
                       ? groupFloorMat[static_cast<size_t>(group)]
                       : nullptr;
    if (!material)
        return;
    for (Engine::Renderer* renderer :
         floor->GetSceneObject()->GetComponentsInChildren<Engine::Renderer>(true))
        renderer->SetSharedMaterial(material);
}

void BulbManager::RpcGroupLightOffClient()
{
    for (int32_t group = 0; group < kGroups; ++group)
        ShowGroup(group, false);
}

void BulbManager::RpcGroupLightUpClient(int32_t group)
{
    if (GroupInRange(group))
        ShowGroup(group, true);
}

void BulbManager::Fields(Engine::FieldVisitor& f)
{
    f.Field("lightGroupTran", lightGroupTran);
    f.Field("groupKeepBulbCount", groupKeepBulbCount);
    f.Field("groupLightTran", groupLightTran);
    f.Field("groupFloorTran", groupFloorTran);
    MaterialList(f, "groupFloorMat", groupFloorMat);
    Engine::MaterialField(f, "turnOnFloorMaterial", turnOnFloorMaterial);
    f.Field("turnOnGroupLight", turnOnGroupLight);
    f.Field("turnOnGroupFloor", turnOnGroupFloor);
}

// ---------------- BulbMgr_Level14 ----------------

BulbMgr_Level14::BulbMgr_Level14() = default;

BulbMgr_Level14::~BulbMgr_Level14()
{
    if (gLevel14 == this)
        gLevel14 = nullptr;
}

BulbMgr_Level14* BulbMgr_Level14::Instance()
{
    return gLevel14;
}

void BulbMgr_Level14::OnCreated()
{
    NetworkBehaviorAdapter::OnCreated();
    gLevel14 = this;
}

void BulbMgr_Level14::OnDestroyed()
{
    if (gLevel14 == this)
        gLevel14 = nullptr;
    NetworkBehaviorAdapter::OnDestroyed();
}

void BulbMgr_Level14::OnBegin()
{
    NetworkBehaviorAdapter::OnBegin();
    bulbArray = GetComponentsInChildren<Bulb>(false);
    _bulbStatusList.clear();
    for (Bulb* bulb : bulbArray)
        _bulbStatusList.push_back({bulb, -1});
    _passPositions.reserve(bulbArray.size());
}

void BulbMgr_Level14::OnOccupyComplete(Bulb& bulb, int32_t team)
{
    for (BulbStatus& status : _bulbStatusList)
    {
        if (status.bulb != &bulb)
            continue;
        if (status.belong >= 0 && status.belong < static_cast<int32_t>(scores.size()))
            scores[static_cast<size_t>(status.belong)] -= bulb.score;
        if (team >= 0 && team < static_cast<int32_t>(scores.size()))
            scores[static_cast<size_t>(team)] += bulb.score;
        status.belong = team;
        return;
    }
}

std::vector<int32_t> BulbMgr_Level14::TopOccupyPlayer() const
{
    std::vector<int32_t> result;
    bool first = true;
    for (const Bulb* bulb : bulbArray)
    {
        if (bulb->GetSceneObject()->GetName().find("top") == std::string::npos)
            continue;
        if (first)
        {
            result = bulb->OccupyPlayerNR;
            first = false;
            continue;
        }
        const auto& own = bulb->OccupyPlayerNR;
        result.erase(std::remove_if(result.begin(), result.end(),
                                    [&own](int32_t nr)
                                    { return std::find(own.begin(), own.end(), nr) == own.end(); }),
                     result.end());
    }
    return result;
}

void BulbMgr_Level14::OnFrame()
{
    if (_timer < TimerLimit)
    {
        _timer += Engine::Time::DeltaTime();
        return;
    }
    _timer = 0.0f;
    if (isServer())
        CalculatePath();
}

void BulbMgr_Level14::CalculatePath()
{
    _passPositions.clear();
    for (Bulb* bulb : bulbArray)
    {
        bulb->aiScore.fill(0.0f);
        _passPositions.push_back(bulb->GetTransform()->Position());
    }
    PlayerManager* roster = PlayerManager::Instance();
    if (roster == nullptr)
        return;
    for (const auto& [who, bot] : InputsOf(roster->PlayingPlayerList(), _botInputs))
    {
        PlayerBase* character = who.Get();
        if (bot == nullptr || character == nullptr)
            continue;
        const int32_t t = character->GetGroupId();
        const Engine::Vector3 from = character->GetTransform()->Position();
        float bestValue = BulbManager::kSearchStart;
        Bulb* best = bulbArray.empty() ? nullptr : bulbArray.front();
        for (size_t i = 0; i < _bulbStatusList.size(); ++i)
        {
            Bulb* bulb = _bulbStatusList[i].bulb;
            if (_bulbStatusList[i].belong == t)
                continue;
            const float value = Engine::Vector3::Distance(from, _passPositions[i]) + bulb->AiScore(t);
            if (value < bestValue)
            {
                bestValue = value;
                best = bulb;
            }
        }
        const OccupyState state = bot->GetOccupyState();
        if (state == OccupyState::Occupy)
        {
            Bulb* held = bot->GetBulb();
            if (best != nullptr && held != best && held != nullptr &&
                held->AiScore(t) >= BulbManager::kLeaveBulbCost)
            {
                bot->SetOccupyState(OccupyState::Find);
                bot->ResetTarget(Flat(best->GetTransform()->Position()), false);
            }
        }
        // Random moving counts as looking here.
        if (bot->GetOccupyState() != OccupyState::Occupy && best != nullptr)
            SendToBest(*bot, *best, t);
        if (bot->GetOccupyState() == OccupyState::Occupy)
            if (Bulb* held = bot->GetBulb())
                MarkHeld(*held, t);
    }
}

} // namespace Wobbly
