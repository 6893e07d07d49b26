// Hotstage: the stage's pieces and the server's layout of floor, walls, blocks, boxes, gate and end door.
#include "gear/modes/survive/Hotstage.h"

#include "engine/assets/AssetStore.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "framework/loading/ResourceLoader.h"
#include "gear/core/FloorGearLinks.h"
#include "gear/core/SingleWayDoor.h"
#include "gear/hazards/WoodLogs.h"
#include "gear/modes/survive/HotstageInternal.h"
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

std::shared_ptr<const Engine::ObjectTemplate> LoadTemplate(const std::string& key)
{
    // An empty key gives no template, and callers then use a default: identity rotation, no
    // measure or no turn.
    if (key.empty())
        return nullptr;
    return FrameWork::ResourceLoader::Store().LoadTemplate(FrameWork::ResourceLoader::Resolve(key));
}

// Network pieces are created at an explicit pose, so the rotation stored in the template's root
// has to be read and passed along.
Quaternion TemplateRotation(const std::string& key)
{
    const auto loaded = LoadTemplate(key);
    return loaded ? loaded->Root().rotation : Quaternion::Identity();
}
} // namespace

namespace HotstageInternal
{
const Quaternion kHalfTurn = Quaternion::Euler(0.0f, 180.0f, 0.0f);

void SetPieceScale(Engine::SceneObject& piece, Vector3 scale)
{
    piece.GetTransform()->SetLocalScale(scale);
    for (Engine::Collider* collider : piece.GetComponentsInChildren<Engine::Collider>())
    {
        // Disabled colliders are left alone; the off and on below would otherwise switch them on.
        // The scale is set before the loop so that the colliders attach with the new size.
        if (!collider->Enabled())
            continue;
        collider->SetEnabled(false);
        collider->SetEnabled(true);
    }
}
} // namespace HotstageInternal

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
    // Parenting happens on this peer with the world pose kept. Other peers learn of it through
    // RpcSetParentClient where the caller sends it.
    piece->GetTransform()->SetParent(GetTransform(), true);
    return piece;
}

std::optional<Vector3> Hotstage::TileMeasure(const std::string& key, const char* step)
{
    // Measured once per template: the first box collider's size in world scale.
    static std::map<std::string, std::optional<Vector3>, std::less<>> measures;
    // Failed measures are cached too, as empty values: the template is not copied again, but the
    // warning is still logged for each step that asks.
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
            // A box of size (1, 1, 2) under a world scale of (4, 1, 5) measures (4, 1, 10).
            // Callers divide a wanted length by this to get a piece's scale.
            if (const Engine::BoxCollider* box = probe->GetComponentInChildren<Engine::BoxCollider>(true))
                measure = Vector3::Scale(box->Size(), box->GetTransform()->LossyScale());
            // The probe is removed at once, so it does not stand among the pieces being laid out.
            Engine::Object::DestroyImmediate(probe);
        }
    measures.emplace(key, measure);
    if (!measure)
        Engine::Log::Warning(std::string("Hotstage: ") + step + ": no box collider on " + key);
    return measure;
}

// Makes the right-hand twin of a left-hand piece by negating its local x, so -8.5 becomes 8.5. The
// tile must already be scaled, rotated and placed under the stage, since its local values are
// copied. The rotation is taken over unmirrored.
void Hotstage::CreateRight(Engine::SceneObject& tile, const std::string& key)
{
    Engine::SceneObject* twin = LocalPiece(key, "CreateRight", GetTransform());
    if (twin == nullptr)
        return;
    Engine::Transform* from = tile.GetTransform();
    Engine::Transform* to = twin->GetTransform();
    HotstageInternal::SetPieceScale(*twin, from->LocalScale());
    to->SetLocalRotation(from->LocalRotation());
    const Vector3 local = from->LocalPosition();
    to->SetLocalPosition({-local.x, local.y, local.z});
}

void Hotstage::AddUsedBlocks(const std::string& blockTemplate)
{
    // A key is listed once, in order of first use, however many copies the stage holds.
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
    // The slope turns about the x axis alone, so direction.x stays 0 and the course does not drift
    // sideways.
    direction = rotation * Vector3::Forward();
    // With the default lengths the course is 34 long and the end part 5, which puts endPoint 39
    // units along direction. The gate, end door, item boxes and next stage are all placed from it.
    endPoint = startPoint + direction * (CourseLength() + endLength);
    // Each call also starts the delayed notice for bots with this stage's end point, so calling
    // this again is not just a recalculation.
    StartRoutine("AIOnOpenDoor", AIOnOpenDoor(endPoint));
}

void Hotstage::CreateFloor()
{
    const std::optional<Vector3> tile = TileMeasure(blockFloorTile, "CreateFloor");
    if (!tile)
        return;
    // These measures of the block tile also scale the interval tiles, so both templates need the
    // same footprint for the pieces to meet.
    const float w = tile->x;
    const float l = tile->z;
    // A track 16 wide over a tile 8 wide gives a scale of 2. One piece covers one lane, and
    // CreateRight adds the other.
    const float sx = std::abs(trackWidth / w);
    auto place = [this](Engine::SceneObject& piece, Vector3 scale, Vector3 position)
    {
        HotstageInternal::SetPieceScale(piece, scale);
        piece.GetTransform()->SetRotation(rotation);
        piece.GetTransform()->SetPosition(position);
    };
    Engine::SceneObject* entry = LocalPiece(intervalFloorTile, "CreateFloor", GetTransform());
    if (entry == nullptr)
        return;
    // Centre of the left lane's entry piece: half a track to the left and half of startLength
    // along the slope, so x = -8 and 2.5 units ahead by default.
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
    // Half of each neighbour's length separates their centres: 2.5 + 2.5 brings the first block to
    // 7.5 along the course.
    Vector3 blockPosition = entryPosition + direction * (startLength / 2.0f + blockLength / 2.0f);
    // From here on the lane moves outward by half the middle wall, from x = -8 to -8.5, leaving
    // room for the wall between the lanes.
    blockPosition.x -= middleWallWidth / 2.0f;
    const Vector3 blockScale{sx, 1.0f, std::abs(blockLength / l)};
    place(*block, blockScale, blockPosition);
    const Vector3 intervalScale{sx, 1.0f, std::abs(intervalLength / l)};
    const Vector3 step = direction * (blockLength / 2.0f + intervalLength / 2.0f);
    // Each round mirrors the current block, then adds an interval and the next block. Stopping in
    // between leaves no interval after the last block: 4 blocks get 3 intervals, as
    // BlockRegionLength counts them. With a step of 4, the centres run 7.5, 11.5, 15.5 and so on.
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
    // The last of 4 blocks is centred at 31.5, so the exit piece is centred at 36.5 and covers 34
    // to 39, ending at endPoint.
    Vector3 exitPosition = blockPosition + direction * (blockLength / 2.0f + endLength / 2.0f);
    // Undoes the outward shift, as the middle wall stops where the exit begins.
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
            // The factor 0.99 keeps the wall slightly narrower than the gap between the lanes:
            // 0.005 on each side at width 1.
            HotstageInternal::SetPieceScale(
                *wall, {std::abs(middleWallWidth / tile->x) * 0.99f, 1.0f, std::abs(length / tile->z)});
            wall->GetTransform()->SetRotation(rotation);
            Vector3 position = startPoint + direction * (length / 2.0f);
            position.z -= 0.1f;
            wall->GetTransform()->SetPosition(position);
        }
    // The side walls do not depend on the middle wall; a missing middle tile leaves them to be
    // built.
    const std::optional<Vector3> tile = TileMeasure(sideWallTile, "CreateWall");
    if (!tile)
        return;
    Engine::SceneObject* side = LocalPiece(sideWallTile, "CreateWall", GetTransform());
    if (side == nullptr)
        return;
    // The side walls run 20 units past the stage's end: 34 + 5 + 20 = 59 by default, centred 29.5
    // from the start.
    const float s = length + endLength + 20.0f;
    HotstageInternal::SetPieceScale(*side, {std::abs(sideWallWidth / tile->x), 1.0f, std::abs(s / tile->z)});
    side->GetTransform()->SetRotation(rotation);
    Vector3 position = startPoint + direction * (s / 2.0f);
    // The offset is 16 + 0.5 + 5 = 21.5, which puts the inner face at 16.5, the outer edge of the
    // block lanes.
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
    // A kind may be drawn while unused, or while its uses stay below i / 4 in whole numbers. With
    // 4 kinds the first four draws all differ; at i = 4 no kind qualifies and the draw is free; at
    // i = 8 kinds used fewer than twice qualify.
    auto admissible = [&uses](int32_t kind, int32_t i) { return uses[kind] == 0 || uses[kind] < i / 4; };
    const int32_t first = Engine::Random::Range(0, kinds);
    uses[first] = 1;
    drawn.push_back(first);
    for (int32_t i = 1; i < count; ++i)
    {
        // Checked before redrawing, because the loop below would not end if no kind qualified.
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
    // Position and scale are local and the rotation is in world space, just as the handler applies
    // them. The block must have its final pose before this is called, and index must be its place
    // in stageBlockTemplates.
    const Engine::Transform* t = block.GetTransform();
    FloorGear::ClientRpc(
        *this, "RpcSpawnBlockTransformClient",
        Value(ObjectArray{{Value(index), V(t->LocalPosition()), Q(t->Rotation()), V(t->LocalScale())}}));
}

void Hotstage::SetParentCall(const Engine::SceneObject& piece)
{
    if (!isServerOnly())
        return;
    // The phones find the piece by its view id, so nothing is sent for a piece without a network
    // view.
    if (const CorvidNetworkView* view = piece.GetComponent<CorvidNetworkView>())
        FloorGear::ClientRpc(*this, "RpcSetParentClient", Value(ObjectArray{{Value(view->ViewID())}}));
}

void Hotstage::PropCall(const Engine::SceneObject& piece)
{
    if (!isServerOnly())
        return;
    if (const CorvidNetworkView* view = piece.GetComponent<CorvidNetworkView>())
    {
        // The local position counts as stage-local because NetworkPiece has already parented the
        // piece under the stage.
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
    // Entries 0 to 3 are the block kinds for the row and entry 4 is the piece for the opposite
    // lane. A list of another size builds nothing.
    if (stageBlockTemplates.size() != 5)
        return;
    // With the defaults this is 0.5 + 7.5 = 8, to the right normally and to the left when
    // inverseSide is set.
    const float x =
        (middleWallWidth / 2.0f + (trackWidth - middleWallWidth) / 2.0f) * (inverseSide ? -1.0f : 1.0f);
    // The first block centre, 5 + 2.5 = 7.5, matches the first floor block in CreateFloor. The
    // advance of blockLength + intervalLength below keeps the rows in step.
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
        // Sent after the local position is set, since the call reads it back from the block.
        BlockCall(kind, *block);
        local = local + direction * (blockLength + intervalLength);
    }
    const std::string& lane = stageBlockTemplates[4];
    if (lane.empty())
        return;
    // Despite its name, y is an x offset. Its sign is the reverse of the one above, so the lane
    // piece stands opposite the blocks: -8.5 against 8 by default.
    const float y = (middleWallWidth + (trackWidth - middleWallWidth) / 2.0f) * (inverseSide ? 1.0f : -1.0f);
    // Middle of the block region: 5 + 29 / 2 = 19.5 along the course.
    const float m = startLength + BlockRegionLength() / 2.0f;
    const Vector3 at = GetTransform()->TransformPoint({y, direction.y * m, direction.z * m});
    if (NetworkPiece(lane, at, TemplateRotation(lane), "CreateBlock") != nullptr)
        AddUsedBlocks(lane);
}

void Hotstage::CreateWoodLogBlocks()
{
    // Entry 1 is the local block and entry 0 the networked log spawner. Without the block no
    // spawner is made either, while an empty spawner key still leaves the block standing.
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
    // z is the sideways offset of the spawner: 16 - 0.5 = 15.5, negative when inverseSide is set.
    const float z = (trackWidth - middleWallWidth / 2.0f) * (inverseSide ? -1.0f : 1.0f);
    const float along = startLength + blockLength;
    const Vector3 local{direction.x * blockLength + z, direction.y * along, direction.z * along + 8.0f};
    // The second offset is in world space. On an unturned, unscaled stage the 8 forward and 7 back
    // leave the spawner 1 unit past the point at startLength + blockLength.
    const Vector3 at = GetTransform()->TransformPoint(local) + Vector3(0.0f, 0.75f, -7.0f);
    Engine::SceneObject* spawner = NetworkPiece(spawnerKey, at, Quaternion::Identity(), "CreateBlock");
    if (spawner == nullptr)
        return;
    AddUsedBlocks(spawnerKey);
    const auto wallTemplate = LoadTemplate(intervalWallTile);
    // The side is read from world x against the x stored in the wall template's root. If that is
    // 0, a spawner at 15.5 is turned and one at -15.5 is not; without the template there is no
    // turn.
    const bool turn = wallTemplate && spawner->GetTransform()->Position().x > wallTemplate->Root().position.x;
    if (turn)
        if (Engine::Transform* root = spawner->GetTransform()->Find("PR_root"))
            root->SetRotation(HotstageInternal::kHalfTurn);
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

// Kinds 0 and 1 are blocks that the phones copy themselves. Kind 2 is a layout whose children are
// replaced by network props, so no BlockCall is sent for it.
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
        // The props alternate by child order: children 0 and 2 take entry 4, children 1 and 3 take
        // entry 5.
        const std::string& propKey = stageBlockTemplates[4 + j % 2];
        Engine::SceneObject* prop =
            NetworkPiece(propKey, marks[j]->Position(), marks[j]->Rotation(), "CreateBlock");
        if (prop == nullptr)
        {
            // The layout copy has to go on failure as well, or its marks would stay in the stage.
            // Props already placed hang under the stage, not under this copy, and remain.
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
    // Entries 0 to 2 are the block kinds, 3 is the wall and 4 and 5 are the props, so six keys are
    // needed.
    if (stageBlockTemplates.size() != 6)
        return;
    const float x = (middleWallWidth + (trackWidth - middleWallWidth) / 2.0f) * (inverseSide ? -1.0f : 1.0f);
    const float first = startLength + blockLength / 2.0f;
    Vector3 local{x, direction.y * first, direction.z * first};
    // For a uniform row one kind is drawn and then repeated: with blockNum 4, a draw of {2}
    // becomes {2, 2, 2, 2}.
    std::vector<int32_t> kinds = DrawKinds(sameBlock ? std::min(blockNum, 1) : blockNum, 3);
    if (sameBlock && !kinds.empty())
        kinds.resize(static_cast<size_t>(std::max(blockNum, 1)), kinds.front());
    for (const int32_t kind : kinds)
    {
        // A block that cannot be placed ends the layout here, walls included.
        if (!PlaceElectricBlock(kind, local))
            return;
        local = local + direction * (blockLength + intervalLength);
    }
    const std::optional<Vector3> tile = TileMeasure(stageBlockTemplates[3], "CreateBlock");
    if (!tile)
        return;
    const float b = BlockRegionLength();
    const float p = b / 2.0f + startLength;
    // The walls span the block region and no more: 29 long by default, centred at 19.5.
    const Vector3 scale{std::abs(middleWallWidth / tile->x), 1.0f, std::abs(b / tile->z)};
    // Two walls share the centre line with opposite facings, one for each lane. The other two
    // stand at x = 16 and -16, each turned opposite to the centre wall of its lane.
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
        HotstageInternal::SetPieceScale(*wall, scale);
        wall->GetTransform()->SetLocalPosition(each.position);
        if (each.turned)
            wall->GetTransform()->SetLocalRotation(HotstageInternal::kHalfTurn);
        AddUsedBlocks(stageBlockTemplates[3]);
        // Comes after scale, position and turn, because the phones receive the values the wall has
        // at this moment.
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
    // Half the box height, applied along the slope's up vector rather than world up, so that the
    // box rests on a tilted floor.
    const float h = tile->y / 2.0f;
    const Vector3 up = rotation * Vector3::Up();
    const Vector3 base = endPoint - direction * propBoxEndDistance;
    for (int32_t k = 1; k <= propBoxNumPerTrack; ++k)
    {
        // Divides the lane into equal gaps: two boxes on a track 16 wide stand about 5.33 and
        // 10.67 from the centre, once on each side.
        const float e = trackWidth / static_cast<float>(propBoxNumPerTrack + 1) * static_cast<float>(k);
        for (const float side : {-1.0f, 1.0f})
        {
            const Vector3 at{base.x + side * e + h * up.x, base.y + h * up.y, base.z + h * up.z};
            Engine::SceneObject* box = NetworkPiece(propBoxTemplate, at, rotation, "CreatePropBox");
            // One failed box ends the whole row; those already created stay.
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
    // The gate stands 1 unit before endPoint along world z. It is converted to stage-local space
    // so that each peer can place its own copy.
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
    // A template without the door component leaves this empty, and OpenDoor then has no gate to
    // move.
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
    // Stored for DoorTrigger, for the closing step of CreateNextStage and for the unsubscribing in
    // FirstCharEnter.
    door = Engine::Ref<SingleWayDoor>(endDoor);
    endDoor->openSingleDoorTrigger = false;
    // The handler holds a reference object instead of the bare pointer and checks it when called,
    // so an event raised after the stage is gone does nothing.
    Engine::Ref<Hotstage> self(this);
    // The returned id is kept because FirstCharEnter needs it to remove this handler.
    _doorSubscription = endDoor->characterEnter.Add(
        [self]
        {
            if (Hotstage* stage = self.Get())
                stage->FirstCharEnter();
        });
    _subscribed = true;
    // Phones have no door reference of their own; DoorTrigger finds the door there as a child,
    // which depends on this parenting call.
    if (const CorvidNetworkView* view = created->GetComponent<CorvidNetworkView>())
        FloorGear::ClientRpc(*this, "RpcSetParentClient", Value(ObjectArray{{Value(view->ViewID())}}));
}

} // namespace Wobbly
