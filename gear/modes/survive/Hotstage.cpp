// Hotstage: the stage's start, the chain of stages, its properties and fields, and the stage links.
#include "gear/modes/survive/Hotstage.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "gear/core/FloorGearLinks.h"
#include "gear/core/SingleWayDoor.h"
#include "gear/hazards/WoodLogs.h"
#include "gear/modes/survive/SurviveLinks.h"
#include "match/common/MatchEnums.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/wire/Value.h"

#include <string>

namespace Wobbly
{

using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Corvid::Network::ObjectArray;
using Corvid::Network::Value;
using Engine::Quaternion;
using Engine::Vector3;

void StageLevelInfo::Fields(Engine::FieldVisitor& f)
{
    f.Field("stageTemplate", stageTemplate);
    f.Field("ratio", ratio);
}

// ---------------- Hotstage: start ----------------

void Hotstage::InitGearServer()
{
    // Type None marks the start stage, which stands in the level already: it lays no track and
    // waits for the match state in two separate routines. A stage with a kind lays itself out at
    // once.
    if (type == HotStageType::None)
    {
        SetStartStageDoor();
        StartRoutine("StartStageInit", StartStageInit());
        return;
    }
    CreateStage();
}

void Hotstage::InitGearClient()
{
    if (isServer())
        return;
    CalculatePosition();
    if (type != HotStageType::None)
    {
        // Floor and walls follow from the stage's own settings, so they are built here without a
        // call from the server. CalculatePosition must come first, since both read startPoint,
        // rotation and direction.
        CreateFloor();
        CreateWall();
        return;
    }
    // The start stage's gate is part of the level, so it is looked up rather than created;
    // RpcOpenDoorClient needs this reference to open it here.
    hotStageDoor = Engine::Ref<HotStageDoor>(GetComponentInChildren<HotStageDoor>(true));
}

void Hotstage::SetStartStageDoor()
{
    if (!isServer())
        return;
    hotStageDoor = Engine::Ref<HotStageDoor>(GetComponentInChildren<HotStageDoor>(true));
    StartRoutine("WaitToOpenStartStageDoor", WaitToOpenStartStageDoor());
}

Engine::Routine Hotstage::WaitToOpenStartStageDoor()
{
    co_await Engine::WaitUntil([]
                               { return SurviveFlow::State() == static_cast<int32_t>(GameState::Counting); });
    OpenDoor();
}

Engine::Routine Hotstage::StartStageInit()
{
    // Gaming is accepted as well as Counting, so the chain still starts if the first check to
    // succeed comes after the countdown.
    co_await Engine::WaitUntil(
        []
        {
            const int32_t state = SurviveFlow::State();
            return state == static_cast<int32_t>(GameState::Counting) ||
                   state == static_cast<int32_t>(GameState::Gaming);
        });
    // The order matters: CalculatePosition sets endPoint, where the door and the next stage are
    // placed and from which the box row is measured.
    CalculatePosition();
    CreateDoorTrigger();
    CreatePropBox();
    CreateNextStage();
}

// Started by CalculatePosition with the stage's end point. The point is taken by value, so it
// stays valid across the wait.
Engine::Routine Hotstage::AIOnOpenDoor(Vector3 point)
{
    co_await Engine::WaitForSeconds(kBotNoticeDelay);
    if (!SurviveEvents::OnOpenDoor.Empty())
        SurviveEvents::OnOpenDoor.Invoke(point, false);
    StopRoutine("AIOnOpenDoor");
}

void Hotstage::CreateStage()
{
    if (!isServer())
        return;
    CalculatePosition();
    CreateFloor();
    CreateWall();
    CreateBlock();
    CreateDoor();
    CreateDoorTrigger();
    CreatePropBox();
    // Comes last so that the navigation mesh is built with the blocks, boxes and doors already in
    // place.
    RebuildNavigation();
}

void Hotstage::RebuildNavigation()
{
    // The rebuild is limited to surfaces that collect static colliders and belong to this stage's
    // scene; other surfaces keep their mesh.
    for (Engine::NavMeshSurface* surface : Engine::Object::FindObjectsOfType<Engine::NavMeshSurface>())
        if (surface->collectStaticColliders &&
            surface->GetSceneObject()->GetScene() == GetSceneObject()->GetScene())
            surface->BuildFromSources();
}

// ---------------- chain ----------------

std::optional<int32_t> Hotstage::RandomStage() const
{
    // Entries with weight other than the one to avoid; without any, any entry with weight.
    for (const bool avoid : {true, false})
    {
        // The first pass leaves out forceStageLevel. With three ratios of 0.33 and forceStageLevel
        // 1 the total is 0.66; a draw of 0.5 passes entry 0 (sum 0.33), skips entry 1 and returns
        // entry 2. The filter here must match the one in the summing loop below, or the weights no
        // longer fit the total.
        float total = 0.0f;
        for (size_t i = 0; i < stageLevelTemplates.size(); ++i)
            if (stageLevelTemplates[i].ratio > 0.0f && !(avoid && static_cast<int32_t>(i) == forceStageLevel))
                total += stageLevelTemplates[i].ratio;
        if (total <= 0.0f)
            continue;
        const float r = Engine::Random::Range(0.0f, total);
        float sum = 0.0f;
        std::optional<int32_t> last;
        for (size_t i = 0; i < stageLevelTemplates.size(); ++i)
        {
            if (stageLevelTemplates[i].ratio <= 0.0f || (avoid && static_cast<int32_t>(i) == forceStageLevel))
                continue;
            sum += stageLevelTemplates[i].ratio;
            last = static_cast<int32_t>(i);
            if (sum >= r)
                return last;
        }
        // Reached only if the draw comes out above the running sum; the last candidate is then
        // taken, so a pass with a positive total always yields an entry.
        return last;
    }
    return std::nullopt;
}

void Hotstage::CreateNextStage()
{
    // nextStageCreated lets a stage create one successor at most. An empty list ends the work
    // here, before the closing object is considered.
    if (!isServer() || stageLevelTemplates.empty() || nextStageCreated)
        return;
    const int32_t count = static_cast<int32_t>(stageLevelTemplates.size());
    // With stageSum 3, the stages with index 0, 1 and 2 each create a successor, and the stage
    // with index 3 places the closing object instead.
    if (stageIndex < stageSum)
    {
        std::optional<int32_t> k;
        // The list is first walked in order, whatever the ratios. With two entries, stages 0 and 1
        // create entries 0 and 1, and stage 2 is the first to draw by weight.
        if (stageIndex >= 0 && stageIndex < count)
            k = stageIndex;
        else
            k = RandomStage();
        if (!k)
        {
            Engine::Log::Error("Hotstage: no stage entry with a positive ratio to draw; the chain ends at " +
                               GetSceneObject()->GetName());
            return;
        }
        const std::string& key = stageLevelTemplates[static_cast<size_t>(*k)].stageTemplate;
        if (key.empty())
        {
            Engine::Log::Warning("Hotstage: stage entry " + std::to_string(*k) + " has no template");
            return;
        }
        // Created at this stage's end point, so every peer places the stage alike.
        Engine::SceneObject* created = CorvidNetwork::Instantiate(key, endPoint, Quaternion::Identity());
        Hotstage* next = created != nullptr ? created->GetComponent<Hotstage>() : nullptr;
        if (next == nullptr)
        {
            Engine::Log::Warning("Hotstage: stage template " + key + " gave no stage");
            return;
        }
        // The successor receives the chain's settings from here, including the whole template
        // list, because it must later create its own successor from them.
        nextStage = Engine::Ref<Hotstage>(next);
        next->stageIndex = stageIndex + 1;
        next->stageSum = stageSum;
        next->stageLevelTemplates = stageLevelTemplates;
        next->trackWidth = trackWidth;
        next->middleWallWidth = middleWallWidth;
        next->endStageLevelTemplate = endStageLevelTemplate;
        next->endTriggerTemplate = endTriggerTemplate;
        // A forceInverseSide of -1 leaves the side to a draw between 0 and 1; 0 fixes the normal
        // side and 1 the inverse side.
        next->inverseSide = (forceInverseSide != -1 ? forceInverseSide : Engine::Random::Range(0, 2)) > 0;
        // After two stages of one kind in a row, the successor is told to avoid that kind in its
        // own weighted draw. Two WoodLog stages (value 2) give index 1, so this relies on the list
        // standing in the order of HotStageType.
        if (next->type == type)
            next->forceStageLevel = static_cast<int32_t>(type) - 1;
        // A forced side holds for one step of the chain; the successor goes back to drawing.
        next->forceInverseSide = -1;
        // Phones find the successor by its view id and fill their own nextStage, which NextType,
        // NextMonsterSpeed and NextDirection read.
        if (CorvidNetworkView* view = next->GetComponent<CorvidNetworkView>())
            FloorGear::ClientRpc(*this, "RpcSetNextStageClient", Value(ObjectArray{{Value(view->ViewID())}}));
    }
    else
    {
        Engine::SceneObject* closing = LocalPiece(endStageLevelTemplate, "CreateNextStage", nullptr);
        if (closing == nullptr)
            return;
        if (SingleWayDoor* endDoor = door.Get())
            if (Engine::Transform* root = endDoor->GetTransform()->Find("PR_root"))
                root->GetSceneObject()->SetActive(false);
        closing->GetTransform()->SetPosition(endPoint);
    }
    // Set only once a successor or the closing object exists. The failure returns above leave it
    // false, so a later call can try again.
    nextStageCreated = true;
}

void Hotstage::FirstCharEnter()
{
    if (!isServer())
        return;
    Hotstage* next = nextStage.Get();
    if (next == nullptr)
        return;
    // When the first character enters the end door of stage 1, stage 2 creates stage 3 and then
    // opens its own gate.
    next->CreateNextStage();
    next->OpenDoor();
    ShowHotStageBlocks();
    // Dropping the subscription keeps later characters from running this again.
    // CreateDoorTrigger's handler calls this method, so the removal happens while that event is
    // being raised.
    if (_subscribed)
        if (SingleWayDoor* endDoor = door.Get())
            endDoor->characterEnter.Remove(_doorSubscription);
    _subscribed = false;
}

void Hotstage::OpenDoor()
{
    if (HotStageDoor* gate = hotStageDoor.Get())
        gate->OpenDoor();
    // The server's gate was opened directly above; RpcOpenDoorClient returns at once on the
    // server, so the gate is not opened twice there.
    FloorGear::ClientRpc(*this, "RpcOpenDoorClient");
}

SingleWayDoorTrigger* Hotstage::DoorTrigger() const
{
    if (SingleWayDoor* endDoor = door.Get())
        return endDoor->GetComponentInChildren<SingleWayDoorTrigger>(true);
    // Phones know the door as the networked child the server parented here.
    return GetComponentInChildren<SingleWayDoorTrigger>(true);
}

void Hotstage::ShowHotStageBlocks()
{
    if (SingleWayDoorTrigger* trigger = DoorTrigger())
        trigger->ShowHotStageBlocks();
    // The server shows its own blocks first and then tells the phones, whose handler does not send
    // anything on.
    if (isServer())
        FloorGear::ClientRpc(*this, "ShowHotStageBlocks4Client");
}

void Hotstage::ShowHotStageBlocks4Client()
{
    if (isServer())
        return;
    if (SingleWayDoorTrigger* trigger = DoorTrigger())
        trigger->ShowHotStageBlocks();
}

bool Hotstage::personThroughStage(PlayerBase* player) const
{
    const SingleWayDoorTrigger* trigger = DoorTrigger();
    return trigger != nullptr && trigger->personThroughStage(player);
}

// Without a successor this gives None, and its two neighbours give zero speed and a zero vector,
// so callers need no null check.
HotStageType Hotstage::NextType() const
{
    return nextStage ? nextStage->type : HotStageType::None;
}

float Hotstage::NextMonsterSpeed() const
{
    return nextStage ? nextStage->monsterSpeed : 0.0f;
}

Vector3 Hotstage::NextDirection() const
{
    return nextStage ? nextStage->direction : Vector3::Zero();
}

// There is one interval fewer than blocks: 4 blocks of 5 and 3 intervals of 3 give 29. The max
// keeps blockNum 0 at length 0 instead of a negative interval.
float Hotstage::BlockRegionLength() const
{
    return blockLength * static_cast<float>(blockNum) +
           intervalLength * static_cast<float>(std::max(0, blockNum - 1));
}

float Hotstage::CourseLength() const
{
    return startLength + BlockRegionLength();
}

// Covers the settings plus stageIndex and forceInverseSide. Other run-time state, such as
// inverseSide, forceStageLevel and the references, is not visited. "type" and "Type" are two
// separate fields.
void Hotstage::Fields(Engine::FieldVisitor& f)
{
    f.Field("stageSum", stageSum);
    f.Field("sameBlock", sameBlock);
    f.Field("type", type);
    f.Field("Type", Type);
    f.Field("blockNum", blockNum);
    f.Field("floorSlopeAngle", floorSlopeAngle);
    f.Field("trackWidth", trackWidth);
    f.Field("middleWallWidth", middleWallWidth);
    f.Field("sideWallWidth", sideWallWidth);
    f.Field("blockLength", blockLength);
    f.Field("intervalLength", intervalLength);
    f.Field("startLength", startLength);
    f.Field("endLength", endLength);
    f.Field("propBoxEndDistance", propBoxEndDistance);
    f.Field("propBoxNumPerTrack", propBoxNumPerTrack);
    f.Field("monsterSpeed", monsterSpeed);
    f.Field("stageLevelTemplates", stageLevelTemplates);
    f.Field("endStageLevelTemplate", endStageLevelTemplate);
    f.Field("stageBlockTemplates", stageBlockTemplates);
    f.Field("blockFloorTile", blockFloorTile);
    f.Field("intervalFloorTile", intervalFloorTile);
    f.Field("intervalWallTile", intervalWallTile);
    f.Field("sideWallTile", sideWallTile);
    f.Field("endTriggerTemplate", endTriggerTemplate);
    f.Field("hotStageDoorTemplate", hotStageDoorTemplate);
    f.Field("propBoxTemplate", propBoxTemplate);
    f.Field("stageIndex", stageIndex);
    f.Field("forceInverseSide", forceInverseSide);
    CorvidGearBase::Fields(f);
}

// ---------------- links ----------------

Engine::SceneObject* HotstageLinks::Stage(const Engine::Transform& from, int32_t& stageType)
{
    Hotstage* stage = from.GetSceneObject()->GetComponentInParent<Hotstage>(true);
    if (stage == nullptr)
        return nullptr;
    // This reports the second kind, Type, while NextStage below reports type, the kind that
    // decides the layout. stageType is left untouched when no stage is found.
    stageType = static_cast<int32_t>(stage->Type);
    return stage->GetSceneObject();
}

Engine::SceneObject* HotstageLinks::NextStage(Engine::SceneObject& stage, int32_t& nextType)
{
    const Hotstage* own = stage.GetComponent<Hotstage>();
    Hotstage* next = own != nullptr ? own->NextStage() : nullptr;
    if (next == nullptr)
        return nullptr;
    nextType = static_cast<int32_t>(next->type);
    return next->GetSceneObject();
}

void HotstageLinks::ShowWoodLogs(Engine::SceneObject& stage)
{
    for (WoodLogSpawner* spawner : stage.GetComponentsInChildren<WoodLogSpawner>(true))
        spawner->hideWoodLogs = false;
}

Vector3 HotstageLinks::Direction(Engine::SceneObject& stage)
{
    const Hotstage* own = stage.GetComponent<Hotstage>();
    return own != nullptr ? own->Direction() : Vector3::Forward();
}

} // namespace Wobbly
