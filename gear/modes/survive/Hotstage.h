#pragma once
// One stage of a survive course. The start stage is placed in the level; the battle server creates
// every later stage over the network, at the end point of the stage before it, from a list of stage
// templates (in list order, then by a weighted draw). A created stage lays out its two-lane track: the
// floor and walls are built by every peer from the stage's own settings, the blocks, item boxes, gate
// and end door by the server, which tells the phones by the calls below. When the first character
// enters a stage's end door, the next stage creates its own successor (or, at the end of the chain, the
// closing object) and opens its gate, so the course stands one stage ahead of the leader.
//
// Template fields are asset keys; a network piece is created by its key (the network template name),
// a local piece is a copy of the keyed template under the stage. Positions the server sends for blocks
// and boxes are stage-local, so every peer places them on its own copy of the stage.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "gear/core/CorvidGearBase.h"
#include "gear/core/GearModeLinks.h"
#include "gear/core/SingleWayDoor.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{
class FieldVisitor;
class SceneObject;
class Transform;
} // namespace Engine

namespace Wobbly
{

class PlayerBase;
class SingleWayDoor;
class SingleWayDoorTrigger;

enum class HotStageType : int32_t
{
    None = 0,
    Obstacle = 1,
    WoodLog = 2,
    ElectricStone = 3,
};

struct StageLevelInfo
{
    std::string stageTemplate;
    float ratio = 0.33f;

    void Fields(Engine::FieldVisitor& f);
};

// The gate near a stage's end: two leaves that slide apart on every peer.
class HotStageDoor : public Engine::Component
{
public:
    static constexpr float kSlideDistance = 18.0f;

    void OnFrame() override;

    void Init();
    void GetDoors();
    void GetDistance();
    void OpenDoor();
    bool Opening() const { return _running; }

    void Fields(Engine::FieldVisitor& f);

    float openTime = 1.0f;
    float distance = 0.0f;
    Engine::Ref<Engine::Transform> leftDoor;
    Engine::Ref<Engine::Transform> rightDoor;
    Engine::Ref<Engine::SceneObject> LeftEffect;
    Engine::Ref<Engine::SceneObject> RightEffect;
    Engine::Ref<Engine::SceneObject> OpenEffect;
    bool doEffect = true;
    float effectNum = 0.0f;
    float effectSpeed = 2.0f;
    bool opened = false;

private:
    void DoEffect(Engine::SceneObject* effect, float deltaTime);

    bool _running = false;
    bool _sliding = false;
    float _t = 0.0f;
    Engine::Vector3 _leftStart;
    Engine::Vector3 _rightStart;
};

class Hotstage : public CorvidGearBase
{
public:
    static constexpr const char* kBlockTag = "HotStageBlock";
    static constexpr float kBotNoticeDelay = 0.1f;

    // ---------------- gear start ----------------
    void InitGearServer() override;
    void InitGearClient() override;

    // ---------------- chain and layout ----------------
    virtual void CreateStage();
    virtual void CreateNextStage();
    virtual void FirstCharEnter();
    virtual void CalculatePosition();
    virtual void CreateFloor();
    virtual void CreateWall();
    virtual void CreateBlock();
    virtual void CreateDoorTrigger();
    virtual void CreateDoor();
    void CreatePropBox();
    void DoCreateHotStageDoor(Engine::Vector3 localPosition);
    void AddUsedBlocks(const std::string& blockTemplate);
    // A list index by weight, avoiding `forceStageLevel`; none when no entry can be chosen.
    std::optional<int32_t> RandomStage() const;
    void OpenDoor();
    void ShowHotStageBlocks();
    bool personThroughStage(PlayerBase* player) const;
    // The end door's trigger (on phones, the door the server parented under the stage).
    SingleWayDoorTrigger* DoorTrigger() const;

    // ---------------- properties ----------------
    HotStageType NextType() const;
    float NextMonsterSpeed() const;
    Engine::Vector3 NextDirection() const;
    Engine::Vector3 Direction() const { return direction; }
    int32_t StageIndex() const { return stageIndex; }
    Hotstage* NextStage() const { return nextStage.Get(); }
    HotStageDoor* GetHotStageDoor() const { return hotStageDoor.Get(); }
    SingleWayDoor* Door() const { return door.Get(); }
    float Height() const { return 0.0f; }
    // L: from the stage start to the end of the last block segment.
    float CourseLength() const;
    // B: the block region.
    float BlockRegionLength() const;

    // ---------------- calls ----------------
    void RpcSetNextStageClient(int32_t viewId);
    void ShowHotStageBlocks4Client();
    void RpcOpenDoorClient();
    void RpcCreateHotStageDoorClient(Engine::Vector3 localPosition);
    void RpcSetParentClient(int32_t viewId);
    void RpcSpawnBlockTransformClient(int32_t index, Engine::Vector3 localPosition,
                                      Engine::Quaternion rotation, Engine::Vector3 scale);
    void RpcSetPropPosition(int32_t viewId, Engine::Vector3 localPosition, Engine::Quaternion rotation);
    void RpcSetWoodPosition(int32_t viewId, Engine::Vector3 position, Engine::Quaternion rotation, bool turn);

    void Fields(Engine::FieldVisitor& f);

    // ---------------- level settings ----------------
    int32_t stageSum = 3;
    bool sameBlock = false;
    HotStageType type = HotStageType::None;
    // The second stage kind, which only the level sets (read by the doors' save-point log).
    HotStageType Type = HotStageType::None;
    int32_t blockNum = 4;
    int32_t floorSlopeAngle = 0;
    float trackWidth = 16.0f;
    float middleWallWidth = 1.0f;
    float sideWallWidth = 10.0f;
    float blockLength = 5.0f;
    float intervalLength = 3.0f;
    float startLength = 5.0f;
    float endLength = 5.0f;
    float propBoxEndDistance = 5.0f;
    int32_t propBoxNumPerTrack = 2;
    float monsterSpeed = 0.0f;
    std::vector<StageLevelInfo> stageLevelTemplates;
    std::string endStageLevelTemplate;
    std::vector<std::string> stageBlockTemplates;
    std::string blockFloorTile;
    std::string intervalFloorTile;
    std::string intervalWallTile;
    std::string sideWallTile;
    std::string endTriggerTemplate;
    std::string hotStageDoorTemplate;
    std::string propBoxTemplate;

    // ---------------- run-time state ----------------
    int32_t stageIndex = 0;
    bool inverseSide = false;      // synchronised
    int32_t forceInverseSide = -1; // synchronised
    int32_t forceStageLevel = -1;  // synchronised
    bool nextStageCreated = false;
    Engine::Ref<Hotstage> nextStage;
    Engine::Ref<SingleWayDoor> door;
    Engine::Ref<HotStageDoor> hotStageDoor;
    std::vector<std::string> stageBlockTemplatesUsed;
    Engine::Quaternion rotation = Engine::Quaternion::Identity();
    Engine::Vector3 direction = Engine::Vector3::Forward();
    Engine::Vector3 startPoint;
    Engine::Vector3 endPoint;

    CORVID_RPC_CLASS(Hotstage, CorvidGearBase, CORVID_RPC(RpcSetNextStageClient),
                     CORVID_RPC_SERVER_ONLY(ShowHotStageBlocks4Client), CORVID_RPC(RpcOpenDoorClient),
                     CORVID_RPC(RpcCreateHotStageDoorClient), CORVID_RPC(RpcSetParentClient),
                     CORVID_RPC(RpcSpawnBlockTransformClient), CORVID_RPC_SERVER_ONLY(RpcSetPropPosition),
                     CORVID_RPC_SERVER_ONLY(RpcSetWoodPosition))

private:
    // The server's bots find their way over the pieces just laid out: the level's navigation mesh is
    // built again from its sources.
    void RebuildNavigation();
    Engine::Routine StartStageInit();
    Engine::Routine WaitToOpenStartStageDoor();
    Engine::Routine AIOnOpenDoor(Engine::Vector3 point);
    void SetStartStageDoor();
    // A local copy of a template under `parent` (world placement kept), or none (logged).
    Engine::SceneObject* LocalPiece(const std::string& key, const char* step, Engine::Transform* parent);
    // A network copy of a template at a world pose, parented under the stage keeping it; none (logged).
    Engine::SceneObject* NetworkPiece(const std::string& key, Engine::Vector3 position,
                                      Engine::Quaternion rotation, const char* step);
    // The world size of the first box collider of a template; none (logged) without one.
    std::optional<Engine::Vector3> TileMeasure(const std::string& key, const char* step);
    void CreateRight(Engine::SceneObject& tile, const std::string& key);
    // Kinds of a block row, `count` of them among `kinds`; once every kind is used they may repeat.
    std::vector<int32_t> DrawKinds(int32_t count, int32_t kinds) const;
    void BlockCall(int32_t index, const Engine::SceneObject& block);
    void SetParentCall(const Engine::SceneObject& piece);
    void PropCall(const Engine::SceneObject& piece);
    void CreateObstacleBlocks();
    void CreateWoodLogBlocks();
    void CreateElectricStoneBlocks();
    // Places an electric block of `kind` at `localPosition`; false when the layout must stop.
    bool PlaceElectricBlock(int32_t kind, Engine::Vector3 localPosition);

    uint64_t _doorSubscription = 0;
    bool _subscribed = false;
};

// The survive stages as the one-way doors and the log spawners reach them.
class HotstageLinks : public IHotstageLinks
{
public:
    Engine::SceneObject* Stage(const Engine::Transform& from, int32_t& type) override;
    Engine::SceneObject* NextStage(Engine::SceneObject& stage, int32_t& nextType) override;
    void ShowWoodLogs(Engine::SceneObject& stage) override;
    Engine::Vector3 Direction(Engine::SceneObject& stage) override;
};

} // namespace Wobbly
