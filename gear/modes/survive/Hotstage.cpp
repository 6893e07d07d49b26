#include "gear/modes/survive/Hotstage.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"
#include "framework/audio/GameSoundPlayer.h"
#include "framework/loading/ResourceLoader.h"
#include "gear/core/FloorGearLinks.h"
#include "gear/core/SingleWayDoor.h"
#include "gear/hazards/WoodLogs.h"
#include "gear/modes/survive/SurviveLinks.h"
#include "match/common/MatchEnums.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/wire/Value.h"

#include <cmath>
#include <map>
#include <string>

namespace Wobbly
{

using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Corvid::Network::ObjectArray;
using Corvid::Network::Value;
using Engine::Quaternion;
using Engine::Vector3;

namespace
{
Value V(Vector3 v)
{
    return Value(Corvid::Network::CorvidVector3{v.x, v.y, v.z});
}

Value Q(Quaternion q)
{
    return Value(Corvid::Network::CorvidQuaternion{q.x, q.y, q.z, q.w});
}

bool Finite(Vector3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(Quaternion q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) &&
           (q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w) > 1e-6f;
}

std::shared_ptr<const Engine::ObjectTemplate> LoadTemplate(const std::string& key)
{
    if (key.empty())
        return nullptr;
    return FrameWork::ResourceLoader::Store().LoadTemplate(FrameWork::ResourceLoader::Resolve(key));
}

Quaternion TemplateRotation(const std::string& key)
{
    const auto loaded = LoadTemplate(key);
    return loaded ? loaded->Root().rotation : Quaternion::Identity();
}

Engine::SceneObject* ViewObject(int32_t viewId)
{
    CorvidNetworkView* view = CorvidNetwork::GetNetworkView(viewId);
    return view != nullptr ? view->GetSceneObject() : nullptr;
}

const Quaternion kHalfTurn = Quaternion::Euler(0.0f, 180.0f, 0.0f);

// Physics takes a collider's size with its scale when the collider is attached, so a piece scaled
// after its copy was made has its colliders attached again.
void SetPieceScale(Engine::SceneObject& piece, Vector3 scale)
{
    piece.GetTransform()->SetLocalScale(scale);
    for (Engine::Collider* collider : piece.GetComponentsInChildren<Engine::Collider>())
    {
        if (!collider->Enabled())
            continue;
        collider->SetEnabled(false);
        collider->SetEnabled(true);
    }
}
} // namespace

void StageLevelInfo::Fields(Engine::FieldVisitor& f)
{
    f.Field("stageTemplate", stageTemplate);
    f.Field("ratio", ratio);
}

// ---------------- HotStageDoor ----------------

void HotStageDoor::Init()
{
    if (GetTransform()->ChildCount() != 4)
        return;
    GetDoors();
    GetDistance();
}

void HotStageDoor::GetDoors()
{
    Engine::Transform* first = GetTransform()->GetChild(0);
    Engine::Transform* second = GetTransform()->GetChild(1);
    if (first->Position().x < second->Position().x)
    {
        leftDoor = Engine::Ref<Engine::Transform>(first);
        rightDoor = Engine::Ref<Engine::Transform>(second);
    }
    else
    {
        leftDoor = Engine::Ref<Engine::Transform>(second);
        rightDoor = Engine::Ref<Engine::Transform>(first);
    }
}

void HotStageDoor::GetDistance()
{
    if (!leftDoor || !rightDoor)
        return;
    distance = leftDoor->LossyScale() == rightDoor->LossyScale() ? kSlideDistance : 0.0f;
}

void HotStageDoor::OpenDoor()
{
    if (opened)
        return;
    Init();
    if (distance <= 0.0f || !leftDoor || !rightDoor || _running)
        return;
    _running = true;
    _sliding = false;
    GameSoundPlayer::Play(SoundType::OpenGate, GetTransform());
}

void HotStageDoor::DoEffect(Engine::SceneObject* effect, float deltaTime)
{
    if (effectNum < 1.5f)
    {
        if (effect != nullptr)
            if (Engine::Renderer* renderer = effect->GetComponentInChildren<Engine::Renderer>(true))
                if (const std::shared_ptr<Engine::Material> material = renderer->GetMaterial())
                    material->SetFloat("Change", effectNum);
        effectNum += deltaTime * effectSpeed;
    }
    else
        doEffect = false;
}

void HotStageDoor::OnFrame()
{
    if (!_running)
        return;
    const float deltaTime = Engine::Time::DeltaTime();
    if (doEffect)
    {
        if (Engine::SceneObject* effect = OpenEffect.Get())
            effect->SetActive(true);
        DoEffect(LeftEffect.Get(), deltaTime);
        DoEffect(RightEffect.Get(), deltaTime);
        return;
    }
    if (!leftDoor || !rightDoor)
    {
        _running = false;
        return;
    }
    if (!_sliding)
    {
        _sliding = true;
        _t = 0.0f;
        _leftStart = leftDoor->Position();
        _rightStart = rightDoor->Position();
        return;
    }
    if (_t >= openTime)
    {
        _running = false;
        return;
    }
    _t += deltaTime;
    const float d = Engine::Mathf::Lerp(0.0f, distance, openTime > 0.0f ? _t / openTime : 1.0f);
    leftDoor->SetPosition(_leftStart + Vector3::Left() * d);
    rightDoor->SetPosition(_rightStart + Vector3::Right() * d);
}

void HotStageDoor::Fields(Engine::FieldVisitor& f)
{
    f.Field("openTime", openTime);
    f.Field("leftDoor", leftDoor);
    f.Field("rightDoor", rightDoor);
    f.Field("LeftEffect", LeftEffect);
    f.Field("RightEffect", RightEffect);
    f.Field("OpenEffect", OpenEffect);
    f.Field("effectSpeed", effectSpeed);
    f.Field("opened", opened);
}

// ---------------- Hotstage: start ----------------

void Hotstage::InitGearServer()
{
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
        CreateFloor();
        CreateWall();
        return;
    }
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
    co_await Engine::WaitUntil(
        []
        {
            const int32_t state = SurviveFlow::State();
            return state == static_cast<int32_t>(GameState::Counting) ||
                   state == static_cast<int32_t>(GameState::Gaming);
        });
    CalculatePosition();
    CreateDoorTrigger();
    CreatePropBox();
    CreateNextStage();
}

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
    RebuildNavigation();
}

void Hotstage::RebuildNavigation()
{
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
        return last;
    }
    return std::nullopt;
}

void Hotstage::CreateNextStage()
{
    if (!isServer() || stageLevelTemplates.empty() || nextStageCreated)
        return;
    const int32_t count = static_cast<int32_t>(stageLevelTemplates.size());
    if (stageIndex < stageSum)
    {
        std::optional<int32_t> k;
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
        nextStage = Engine::Ref<Hotstage>(next);
        next->stageIndex = stageIndex + 1;
        next->stageSum = stageSum;
        next->stageLevelTemplates = stageLevelTemplates;
        next->trackWidth = trackWidth;
        next->middleWallWidth = middleWallWidth;
        next->endStageLevelTemplate = endStageLevelTemplate;
        next->endTriggerTemplate = endTriggerTemplate;
        next->inverseSide = (forceInverseSide != -1 ? forceInverseSide : Engine::Random::Range(0, 2)) > 0;
        if (next->type == type)
            next->forceStageLevel = static_cast<int32_t>(type) - 1;
        next->forceInverseSide = -1;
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
    nextStageCreated = true;
}

void Hotstage::FirstCharEnter()
{
    if (!isServer())
        return;
    Hotstage* next = nextStage.Get();
    if (next == nullptr)
        return;
    next->CreateNextStage();
    next->OpenDoor();
    ShowHotStageBlocks();
    if (_subscribed)
        if (SingleWayDoor* endDoor = door.Get())
            endDoor->characterEnter.Remove(_doorSubscription);
    _subscribed = false;
}

void Hotstage::OpenDoor()
{
    if (HotStageDoor* gate = hotStageDoor.Get())
        gate->OpenDoor();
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

float Hotstage::BlockRegionLength() const
{
    return blockLength * static_cast<float>(blockNum) +
           intervalLength * static_cast<float>(std::max(0, blockNum - 1));
}

float Hotstage::CourseLength() const
{
    return startLength + BlockRegionLength();
}

// ---------------- pieces ----------------

Engine::SceneObject* Hotstage::LocalPiece(const std::string& key, const char* step, Engine::Transform* parent)
{
    if (key.empty())
    {
        Engine::Log::Warning(std::string("Hotstage: ") + step + ": no template on " +
                             GetSceneObject()->GetName());
        return nullptr;
    }
    Engine::SceneObject* piece =
        FrameWork::ResourceLoader::Store().Instantiate(FrameWork::ResourceLoader::Resolve(key), parent, true);
    if (piece == nullptr)
        Engine::Log::Warning(std::string("Hotstage: ") + step + ": no copy of " + key);
    return piece;
}

Engine::SceneObject* Hotstage::NetworkPiece(const std::string& key, Vector3 position,
                                            Quaternion pieceRotation, const char* step)
{
    if (key.empty())
    {
        Engine::Log::Warning(std::string("Hotstage: ") + step + ": no template on " +
                             GetSceneObject()->GetName());
        return nullptr;
    }
    Engine::SceneObject* piece = CorvidNetwork::Instantiate(key, position, pieceRotation);
    if (piece == nullptr)
    {
        Engine::Log::Warning(std::string("Hotstage: ") + step + ": no network copy of " + key);
        return nullptr;
    }
    piece->GetTransform()->SetParent(GetTransform(), true);
    return piece;
}

std::optional<Vector3> Hotstage::TileMeasure(const std::string& key, const char* step)
{
    // Measured once per template: the first box collider's size in world scale.
    static std::map<std::string, std::optional<Vector3>, std::less<>> measures;
    const auto known = measures.find(key);
    if (known != measures.end())
    {
        if (!known->second)
            Engine::Log::Warning(std::string("Hotstage: ") + step + ": no box collider on " + key);
        return known->second;
    }
    std::optional<Vector3> measure;
    if (const auto loaded = LoadTemplate(key))
        if (Engine::SceneObject* probe = loaded->Instantiate(nullptr, true))
        {
            if (const Engine::BoxCollider* box = probe->GetComponentInChildren<Engine::BoxCollider>(true))
                measure = Vector3::Scale(box->Size(), box->GetTransform()->LossyScale());
            Engine::Object::DestroyImmediate(probe);
        }
    measures.emplace(key, measure);
    if (!measure)
        Engine::Log::Warning(std::string("Hotstage: ") + step + ": no box collider on " + key);
    return measure;
}

void Hotstage::CreateRight(Engine::SceneObject& tile, const std::string& key)
{
    Engine::SceneObject* twin = LocalPiece(key, "CreateRight", GetTransform());
    if (twin == nullptr)
        return;
    Engine::Transform* from = tile.GetTransform();
    Engine::Transform* to = twin->GetTransform();
    SetPieceScale(*twin, from->LocalScale());
    to->SetLocalRotation(from->LocalRotation());
    const Vector3 local = from->LocalPosition();
    to->SetLocalPosition({-local.x, local.y, local.z});
}

void Hotstage::AddUsedBlocks(const std::string& blockTemplate)
{
    for (const std::string& used : stageBlockTemplatesUsed)
        if (used == blockTemplate)
            return;
    stageBlockTemplatesUsed.push_back(blockTemplate);
}

// ---------------- layout ----------------

void Hotstage::CalculatePosition()
{
    startPoint = GetTransform()->Position();
    rotation = Quaternion::Euler(-static_cast<float>(floorSlopeAngle), 0.0f, 0.0f);
    direction = rotation * Vector3::Forward();
    endPoint = startPoint + direction * (CourseLength() + endLength);
    StartRoutine("AIOnOpenDoor", AIOnOpenDoor(endPoint));
}

void Hotstage::CreateFloor()
{
    const std::optional<Vector3> tile = TileMeasure(blockFloorTile, "CreateFloor");
    if (!tile)
        return;
    const float w = tile->x;
    const float l = tile->z;
    const float sx = std::abs(trackWidth / w);
    auto place = [this](Engine::SceneObject& piece, Vector3 scale, Vector3 position)
    {
        SetPieceScale(piece, scale);
        piece.GetTransform()->SetRotation(rotation);
        piece.GetTransform()->SetPosition(position);
    };
    Engine::SceneObject* entry = LocalPiece(intervalFloorTile, "CreateFloor", GetTransform());
    if (entry == nullptr)
        return;
    const Vector3 entryPosition{startPoint.x - trackWidth / 2.0f + direction.x * startLength / 2.0f,
                                startPoint.y + direction.y * startLength / 2.0f,
                                startPoint.z + direction.z * startLength / 2.0f};
    place(*entry, {sx, 1.0f, std::abs(startLength / l)}, entryPosition);
    CreateRight(*entry, intervalFloorTile);
    if (blockNum < 1)
        return;
    Engine::SceneObject* block = LocalPiece(blockFloorTile, "CreateFloor", GetTransform());
    if (block == nullptr)
        return;
    Vector3 blockPosition = entryPosition + direction * (startLength / 2.0f + blockLength / 2.0f);
    blockPosition.x -= middleWallWidth / 2.0f;
    const Vector3 blockScale{sx, 1.0f, std::abs(blockLength / l)};
    place(*block, blockScale, blockPosition);
    const Vector3 intervalScale{sx, 1.0f, std::abs(intervalLength / l)};
    const Vector3 step = direction * (blockLength / 2.0f + intervalLength / 2.0f);
    for (int32_t i = 1;; ++i)
    {
        CreateRight(*block, blockFloorTile);
        if (i >= blockNum)
            break;
        Engine::SceneObject* interval = LocalPiece(intervalFloorTile, "CreateFloor", GetTransform());
        if (interval == nullptr)
            return;
        const Vector3 intervalPosition = blockPosition + step;
        place(*interval, intervalScale, intervalPosition);
        CreateRight(*interval, intervalFloorTile);
        block = LocalPiece(blockFloorTile, "CreateFloor", GetTransform());
        if (block == nullptr)
            return;
        blockPosition = intervalPosition + step;
        place(*block, blockScale, blockPosition);
    }
    Engine::SceneObject* exit = LocalPiece(intervalFloorTile, "CreateFloor", GetTransform());
    if (exit == nullptr)
        return;
    Vector3 exitPosition = blockPosition + direction * (blockLength / 2.0f + endLength / 2.0f);
    exitPosition.x += middleWallWidth / 2.0f;
    place(*exit, {sx, 1.0f, endLength / l}, exitPosition);
    CreateRight(*exit, intervalFloorTile);
}

void Hotstage::CreateWall()
{
    const float length = CourseLength();
    if (const std::optional<Vector3> tile = TileMeasure(intervalWallTile, "CreateWall"))
        if (Engine::SceneObject* wall = LocalPiece(intervalWallTile, "CreateWall", GetTransform()))
        {
            SetPieceScale(*wall,
                          {std::abs(middleWallWidth / tile->x) * 0.99f, 1.0f, std::abs(length / tile->z)});
            wall->GetTransform()->SetRotation(rotation);
            Vector3 position = startPoint + direction * (length / 2.0f);
            position.z -= 0.1f;
            wall->GetTransform()->SetPosition(position);
        }
    const std::optional<Vector3> tile = TileMeasure(sideWallTile, "CreateWall");
    if (!tile)
        return;
    Engine::SceneObject* side = LocalPiece(sideWallTile, "CreateWall", GetTransform());
    if (side == nullptr)
        return;
    const float s = length + endLength + 20.0f;
    SetPieceScale(*side, {std::abs(sideWallWidth / tile->x), 1.0f, std::abs(s / tile->z)});
    side->GetTransform()->SetRotation(rotation);
    Vector3 position = startPoint + direction * (s / 2.0f);
    position.x -= trackWidth + middleWallWidth / 2.0f + sideWallWidth / 2.0f;
    side->GetTransform()->SetPosition(position);
    CreateRight(*side, sideWallTile);
}

std::vector<int32_t> Hotstage::DrawKinds(int32_t count, int32_t kinds) const
{
    std::vector<int32_t> drawn;
    if (count < 1 || kinds < 1)
        return drawn;
    std::vector<int32_t> uses(static_cast<size_t>(kinds), 0);
    auto admissible = [&uses](int32_t kind, int32_t i) { return uses[kind] == 0 || uses[kind] < i / 4; };
    const int32_t first = Engine::Random::Range(0, kinds);
    uses[first] = 1;
    drawn.push_back(first);
    for (int32_t i = 1; i < count; ++i)
    {
        bool any = false;
        for (int32_t kind = 0; kind < kinds; ++kind)
            any = any || admissible(kind, i);
        int32_t kind = Engine::Random::Range(0, kinds);
        // Once no kind is admissible (more blocks than kinds) the draw stands as it is.
        while (any && !admissible(kind, i))
            kind = Engine::Random::Range(0, kinds);
        ++uses[kind];
        drawn.push_back(kind);
    }
    return drawn;
}

void Hotstage::BlockCall(int32_t index, const Engine::SceneObject& block)
{
    if (!isServerOnly())
        return;
    const Engine::Transform* t = block.GetTransform();
    FloorGear::ClientRpc(
        *this, "RpcSpawnBlockTransformClient",
        Value(ObjectArray{{Value(index), V(t->LocalPosition()), Q(t->Rotation()), V(t->LocalScale())}}));
}

void Hotstage::SetParentCall(const Engine::SceneObject& piece)
{
    if (!isServerOnly())
        return;
    if (const CorvidNetworkView* view = piece.GetComponent<CorvidNetworkView>())
        FloorGear::ClientRpc(*this, "RpcSetParentClient", Value(ObjectArray{{Value(view->ViewID())}}));
}

void Hotstage::PropCall(const Engine::SceneObject& piece)
{
    if (!isServerOnly())
        return;
    if (const CorvidNetworkView* view = piece.GetComponent<CorvidNetworkView>())
    {
        const Engine::Transform* t = piece.GetTransform();
        FloorGear::ClientRpc(
            *this, "RpcSetPropPosition",
            Value(ObjectArray{{Value(view->ViewID()), V(t->LocalPosition()), Q(t->Rotation())}}));
    }
}

void Hotstage::CreateBlock()
{
    if (!isServer())
        return;
    switch (type)
    {
    case HotStageType::Obstacle:
        CreateObstacleBlocks();
        break;
    case HotStageType::WoodLog:
        CreateWoodLogBlocks();
        break;
    case HotStageType::ElectricStone:
        CreateElectricStoneBlocks();
        break;
    case HotStageType::None:
        break;
    }
}

void Hotstage::CreateObstacleBlocks()
{
    if (stageBlockTemplates.size() != 5)
        return;
    const float x =
        (middleWallWidth / 2.0f + (trackWidth - middleWallWidth) / 2.0f) * (inverseSide ? -1.0f : 1.0f);
    const float first = startLength + blockLength / 2.0f;
    Vector3 local{x, direction.y * first, direction.z * first};
    for (const int32_t kind : DrawKinds(blockNum, 4))
    {
        const std::string& key = stageBlockTemplates[static_cast<size_t>(kind)];
        Engine::SceneObject* block = LocalPiece(key, "CreateBlock", GetTransform());
        if (block == nullptr)
            return;
        block->GetTransform()->SetLocalPosition(local);
        AddUsedBlocks(key);
        BlockCall(kind, *block);
        local = local + direction * (blockLength + intervalLength);
    }
    const std::string& lane = stageBlockTemplates[4];
    if (lane.empty())
        return;
    const float y = (middleWallWidth + (trackWidth - middleWallWidth) / 2.0f) * (inverseSide ? 1.0f : -1.0f);
    const float m = startLength + BlockRegionLength() / 2.0f;
    const Vector3 at = GetTransform()->TransformPoint({y, direction.y * m, direction.z * m});
    if (NetworkPiece(lane, at, TemplateRotation(lane), "CreateBlock") != nullptr)
        AddUsedBlocks(lane);
}

void Hotstage::CreateWoodLogBlocks()
{
    if (stageBlockTemplates.size() != 2 || stageBlockTemplates[1].empty())
        return;
    Engine::SceneObject* block = LocalPiece(stageBlockTemplates[1], "CreateBlock", GetTransform());
    if (block == nullptr)
        return;
    block->GetTransform()->SetLocalPosition(
        {direction.x * startLength, direction.y * startLength, direction.z * startLength + 8.0f});
    AddUsedBlocks(stageBlockTemplates[1]);
    BlockCall(1, *block);
    const std::string& spawnerKey = stageBlockTemplates[0];
    if (spawnerKey.empty())
        return;
    const float z = (trackWidth - middleWallWidth / 2.0f) * (inverseSide ? -1.0f : 1.0f);
    const float along = startLength + blockLength;
    const Vector3 local{direction.x * blockLength + z, direction.y * along, direction.z * along + 8.0f};
    const Vector3 at = GetTransform()->TransformPoint(local) + Vector3(0.0f, 0.75f, -7.0f);
    Engine::SceneObject* spawner = NetworkPiece(spawnerKey, at, Quaternion::Identity(), "CreateBlock");
    if (spawner == nullptr)
        return;
    AddUsedBlocks(spawnerKey);
    const auto wallTemplate = LoadTemplate(intervalWallTile);
    const bool turn = wallTemplate && spawner->GetTransform()->Position().x > wallTemplate->Root().position.x;
    if (turn)
        if (Engine::Transform* root = spawner->GetTransform()->Find("PR_root"))
            root->SetRotation(kHalfTurn);
    if (WoodLogSpawner* logs = spawner->GetComponent<WoodLogSpawner>())
        logs->inverseSide = inverseSide;
    if (isServerOnly())
    {
        SetParentCall(*spawner);
        if (const CorvidNetworkView* view = spawner->GetComponent<CorvidNetworkView>())
            RpcSetWoodPosition(view->ViewID(), spawner->GetTransform()->Position(),
                               spawner->GetTransform()->Rotation(), turn);
    }
}

bool Hotstage::PlaceElectricBlock(int32_t kind, Vector3 localPosition)
{
    const std::string& key = stageBlockTemplates[static_cast<size_t>(kind)];
    Engine::SceneObject* block = LocalPiece(key, "CreateBlock", GetTransform());
    if (block == nullptr)
        return false;
    block->GetTransform()->SetLocalPosition(localPosition);
    AddUsedBlocks(key);
    if (kind != 2)
    {
        BlockCall(kind, *block);
        return true;
    }
    // A layout block: its children mark where the props stand; the copy itself goes.
    const std::vector<Engine::Transform*> marks = block->GetTransform()->Children();
    for (size_t j = 0; j < marks.size(); ++j)
    {
        const std::string& propKey = stageBlockTemplates[4 + j % 2];
        Engine::SceneObject* prop =
            NetworkPiece(propKey, marks[j]->Position(), marks[j]->Rotation(), "CreateBlock");
        if (prop == nullptr)
        {
            Engine::Object::DestroyImmediate(block);
            return false;
        }
        SetParentCall(*prop);
        PropCall(*prop);
    }
    Engine::Object::DestroyImmediate(block);
    return true;
}

void Hotstage::CreateElectricStoneBlocks()
{
    if (stageBlockTemplates.size() != 6)
        return;
    const float x = (middleWallWidth + (trackWidth - middleWallWidth) / 2.0f) * (inverseSide ? -1.0f : 1.0f);
    const float first = startLength + blockLength / 2.0f;
    Vector3 local{x, direction.y * first, direction.z * first};
    std::vector<int32_t> kinds = DrawKinds(sameBlock ? std::min(blockNum, 1) : blockNum, 3);
    if (sameBlock && !kinds.empty())
        kinds.resize(static_cast<size_t>(std::max(blockNum, 1)), kinds.front());
    for (const int32_t kind : kinds)
    {
        if (!PlaceElectricBlock(kind, local))
            return;
        local = local + direction * (blockLength + intervalLength);
    }
    const std::optional<Vector3> tile = TileMeasure(stageBlockTemplates[3], "CreateBlock");
    if (!tile)
        return;
    const float b = BlockRegionLength();
    const float p = b / 2.0f + startLength;
    const Vector3 scale{std::abs(middleWallWidth / tile->x), 1.0f, std::abs(b / tile->z)};
    const struct
    {
        Vector3 position;
        bool turned;
    } walls[] = {{direction * p, false},
                 {direction * p, true},
                 {{trackWidth, direction.y * p, direction.z * p}, true},
                 {{-trackWidth, direction.y * p, direction.z * p}, false}};
    for (const auto& each : walls)
    {
        Engine::SceneObject* wall = LocalPiece(stageBlockTemplates[3], "CreateBlock", GetTransform());
        if (wall == nullptr)
            return;
        SetPieceScale(*wall, scale);
        wall->GetTransform()->SetLocalPosition(each.position);
        if (each.turned)
            wall->GetTransform()->SetLocalRotation(kHalfTurn);
        AddUsedBlocks(stageBlockTemplates[3]);
        BlockCall(3, *wall);
    }
}

void Hotstage::CreatePropBox()
{
    if (!isServer() || propBoxNumPerTrack < 1)
        return;
    const std::optional<Vector3> tile = TileMeasure(propBoxTemplate, "CreatePropBox");
    if (!tile)
        return;
    const float h = tile->y / 2.0f;
    const Vector3 up = rotation * Vector3::Up();
    const Vector3 base = endPoint - direction * propBoxEndDistance;
    for (int32_t k = 1; k <= propBoxNumPerTrack; ++k)
    {
        const float e = trackWidth / static_cast<float>(propBoxNumPerTrack + 1) * static_cast<float>(k);
        for (const float side : {-1.0f, 1.0f})
        {
            const Vector3 at{base.x + side * e + h * up.x, base.y + h * up.y, base.z + h * up.z};
            Engine::SceneObject* box = NetworkPiece(propBoxTemplate, at, rotation, "CreatePropBox");
            if (box == nullptr)
                return;
            SetParentCall(*box);
            PropCall(*box);
        }
    }
}

void Hotstage::CreateDoor()
{
    if (!isServer())
        return;
    const Vector3 local = GetTransform()->InverseTransformPoint(endPoint + Vector3(0.0f, 0.0f, -1.0f));
    DoCreateHotStageDoor(local);
    FloorGear::ClientRpc(*this, "RpcCreateHotStageDoorClient", Value(ObjectArray{{V(local)}}));
}

void Hotstage::DoCreateHotStageDoor(Vector3 localPosition)
{
    Engine::SceneObject* gate = LocalPiece(hotStageDoorTemplate, "CreateDoor", GetTransform());
    if (gate == nullptr)
        return;
    gate->GetTransform()->SetLocalPosition(localPosition);
    hotStageDoor = Engine::Ref<HotStageDoor>(gate->GetComponent<HotStageDoor>());
}

void Hotstage::CreateDoorTrigger()
{
    if (!isServer())
        return;
    Engine::SceneObject* created =
        NetworkPiece(endTriggerTemplate, endPoint, TemplateRotation(endTriggerTemplate), "CreateDoorTrigger");
    if (created == nullptr)
        return;
    created->GetTransform()->SetPosition(endPoint);
    SingleWayDoor* endDoor = created->GetComponent<SingleWayDoor>();
    if (endDoor == nullptr)
    {
        Engine::Log::Warning("Hotstage: CreateDoorTrigger: no one-way door on " + endTriggerTemplate);
        return;
    }
    door = Engine::Ref<SingleWayDoor>(endDoor);
    endDoor->openSingleDoorTrigger = false;
    Engine::Ref<Hotstage> self(this);
    _doorSubscription = endDoor->characterEnter.Add(
        [self]
        {
            if (Hotstage* stage = self.Get())
                stage->FirstCharEnter();
        });
    _subscribed = true;
    if (const CorvidNetworkView* view = created->GetComponent<CorvidNetworkView>())
        FloorGear::ClientRpc(*this, "RpcSetParentClient", Value(ObjectArray{{Value(view->ViewID())}}));
}

// ---------------- calls ----------------

void Hotstage::RpcSetNextStageClient(int32_t viewId)
{
    Engine::SceneObject* object = ViewObject(viewId);
    nextStage = Engine::Ref<Hotstage>(object != nullptr ? object->GetComponent<Hotstage>() : nullptr);
}

void Hotstage::RpcOpenDoorClient()
{
    if (isServer())
        return;
    if (HotStageDoor* gate = hotStageDoor.Get())
        gate->OpenDoor();
}

void Hotstage::RpcCreateHotStageDoorClient(Vector3 localPosition)
{
    if (isServer() || !Finite(localPosition))
        return;
    DoCreateHotStageDoor(localPosition);
}

void Hotstage::RpcSetParentClient(int32_t viewId)
{
    if (Engine::SceneObject* object = ViewObject(viewId))
        if (object != GetSceneObject() && !GetTransform()->IsChildOf(object->GetTransform()))
            object->GetTransform()->SetParent(GetTransform(), true);
}

void Hotstage::RpcSpawnBlockTransformClient(int32_t index, Vector3 localPosition, Quaternion blockRotation,
                                            Vector3 scale)
{
    if (index < 0 || static_cast<size_t>(index) >= stageBlockTemplates.size() || !Finite(localPosition) ||
        !Finite(blockRotation) || !Finite(scale))
        return;
    Engine::SceneObject* block = LocalPiece(stageBlockTemplates[static_cast<size_t>(index)],
                                            "RpcSpawnBlockTransformClient", GetTransform());
    if (block == nullptr)
        return;
    block->GetTransform()->SetLocalPosition(localPosition);
    block->GetTransform()->SetRotation(Quaternion::Normalize(blockRotation));
    SetPieceScale(*block, scale);
}

void Hotstage::RpcSetPropPosition(int32_t viewId, Vector3 localPosition, Quaternion propRotation)
{
    if (!Finite(localPosition) || !Finite(propRotation))
        return;
    if (Engine::SceneObject* object = ViewObject(viewId))
        object->GetTransform()->SetPositionAndRotation(GetTransform()->TransformPoint(localPosition),
                                                       Quaternion::Normalize(propRotation));
}

void Hotstage::RpcSetWoodPosition(int32_t viewId, Vector3 position, Quaternion woodRotation, bool turn)
{
    if (!Finite(position) || !Finite(woodRotation))
        return;
    Engine::SceneObject* object = ViewObject(viewId);
    if (object == nullptr)
        return;
    object->GetTransform()->SetPositionAndRotation(position, Quaternion::Normalize(woodRotation));
    if (turn)
        if (Engine::Transform* root = object->GetTransform()->Find("PR_root"))
            root->SetRotation(kHalfTurn);
}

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
