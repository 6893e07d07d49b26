#pragma once
// Rolling logs and the models that burst.
//
// The chained logs of the survive track's log stages: a `WoodLogSpawner` spawns, at intervals, a chain
// of two (elastic) or three (normal) `WoodLog` pieces that grow out of it one after another, slide
// sideways to an end position and then roll together down the stage's slope. The server (a dedicated
// server or a host) simulates them; phones see them through the logs' synchronised transforms. A log
// that touches a character knocks it back and bursts (`WoodBroken`); a `WoodLogCleaner` bursts every
// log that reaches it; the server removes a burst log over the network one second later.
//
// The simple logs: a `WoodLogSpawnerSimple` spawns one `WoodLogSimple` at a time after the game starts
// and releases it; the released log rolls forward on its rigid body at a held speed. At most
// `maxLiveObjects` logs of one spawner live; past it the oldest is removed over the network.
//
// `WallBroken` is the twin of `WoodBroken` for walls: the server removes a burst wall over the network
// after two seconds, phones only burst it.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "gear/core/CorvidGearBase.h"
#include "gear/core/_CorvidGearBase.h"
#include "gear/hazards/HazardLog.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class Collider;
class FieldVisitor;
class Rigidbody;
} // namespace Engine

namespace Wobbly
{

class WoodLogSpawner;

// Swaps a whole model for its loose pieces and bursts them from a point.
class BrokenModel : public Engine::Component
{
public:
    void Fields(Engine::FieldVisitor& f);
    bool IsBroken() const { return broken; }

    Engine::Ref<Engine::SceneObject> CompleteWall; // level data
    Engine::Ref<Engine::SceneObject> BrokenWall;   // level data

protected:
    // Returns false when it was broken already.
    bool Burst(Engine::Vector3 point, float force, float radius, float upwards);
    // The networked object the model belongs to: the nearest view's object, else the model's own.
    Engine::SceneObject* Owner() const;

private:
    bool broken = false;
};

class WoodBroken : public BrokenModel
{
public:
    static constexpr float kDestroyDelay = 1.0f;
    void CompleteToBroken(Engine::Vector3 point);
};

class WallBroken : public BrokenModel
{
public:
    static constexpr float kDestroyDelay = 2.0f;
    void CompleteToBroken(Engine::Vector3 point);
};

class WoodLog : public Engine::Component
{
public:
    enum class WoodLogState : int32_t
    {
        growing = 0,
        moving = 1,
        waiting = 2,
        rolling = 3,
    };

    void OnBegin() override;
    void OnFrame() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void Fields(Engine::FieldVisitor& f);

    // World left, or world right for a log of the other side.
    Engine::Vector3 Direction() const;
    bool IsElastic() const { return jumpHeight != 0.0f; }
    void SpawnNextWood();
    void InformWaitings();
    void StartRoll();
    // The spawner among the log's parents.
    WoodLogSpawner* Spawner() const;

    float spwanTime = 0.5f;
    float rollSpeed = 3.0f;
    float rotateSpeed = 40.0f;
    float jumpHeight = 3.0f;
    float jumpCycle = 1.5f;
    float setBackPower = 8.0f;
    float setBackTime = 0.5f;
    float setBackSpeed = 5.0f;
    Engine::Vector3 slopeNormal;
    Engine::Vector3 slopeDirection;
    float tickTime = 0.0f;
    float totalTime = 0.0f;
    Engine::Vector3 origin;
    bool startJump = false;
    float jumpTime = 0.0f;
    Engine::Vector3 startPosition;
    Engine::Vector3 endPosition;
    int32_t woodIndex = 0;
    Engine::Ref<WoodLog> following;
    Engine::Ref<WoodLog> follower;
    WoodLogState state = WoodLogState::growing;
    bool inverseSide = false;
    Engine::Vector3 position;
    Engine::Vector3 localScale;
    float lengthRatio = 0.0f;
    float totalLength = 0.0f;
    float distance = 0.0f;
    float speed = 0.0f;
    std::shared_ptr<std::vector<Engine::Ref<WoodLog>>> waitings =
        std::make_shared<std::vector<Engine::Ref<WoodLog>>>();
    bool spawned = false;

private:
    void Grow();
    void Move();
    void Roll(float deltaTime);
    void LinkPosition();
    float CurrentLength() const;
    void ApplyPosition();
    Engine::Routine WaitToRoll();
    bool simulates = false;
};

class WoodLogCleaner : public Engine::Component
{
public:
    void OnTriggerEnter(Engine::Collider& other) override;
};

class WoodLogSpawner : public CorvidGearBase
{
public:
    enum class WoodLogsType : int32_t
    {
        NormalOnly = 0,
        ElasticOnly = 1,
        OneByOne = 2,
    };

    void UpdateGearOrientation(float deltaTime) override;
    void Fields(Engine::FieldVisitor& f);

    const std::string& NormalWoodLogTemplate() const { return normalWoodLogTemplate; }
    const std::string& ElasticWoodLogTemplate() const { return elasticWoodLogTemplate; }
    Engine::SceneObject* SpawnFirstWoodLog(bool elastic);
    // Server: a new log of a chain under `parent`, set up as a first log is (parent, renderers).
    Engine::SceneObject* SpawnLog(const std::string& templateName, Engine::Transform& parent);
    void RPCSetParent(Engine::SceneObject& log);
    void ClientSetWood(int32_t viewId);
    void RpcSpawnWoodLog(bool elastic);
    void RpcSpawnWoodLogClient(bool elastic);
    // Switches off the stage-block renderers under a new log while the logs are hidden.
    void HideBlocks(Engine::SceneObject& log) const;

    bool isFinal = false;               // level data
    std::string normalWoodLogTemplate;  // level data
    std::string elasticWoodLogTemplate; // level data
    float elasticLengthRatio = 0.67f;   // level data
    float beforeStart = 5.0f;           // level data
    float normalInterval = 1.0f;        // level data
    float elasticInterval = 2.0f;       // level data
    float onebyoneInterval = 3.0f;      // level data
    float interval = 3.0f;              // level data
    bool hideWoodLogs = false;          // level data
    bool start = false;
    float tickTime = 0.0f;
    bool elastic = false;
    bool inverseSide = false; // level data, synchronised
    WoodLogsType type = WoodLogsType::NormalOnly;

    CORVID_RPC_CLASS(WoodLogSpawner, CorvidGearBase, CORVID_RPC_SERVER_ONLY(ClientSetWood),
                     CORVID_RPC(RpcSpawnWoodLogClient))
};

class WoodLogSimple : public _CorvidGearBase
{
public:
    enum class State : int32_t
    {
        waiting = 0,
        rolling = 1,
    };

    void InitGearServer() override;
    void InitGearClient() override;
    void SelfEnter(Engine::SceneObject& characterObject) override;
    void OtherEnter(Engine::SceneObject& object) override;
    void OtherExit(Engine::SceneObject& object) override;
    void ResetGear() override;
    AdvancedWalkerController* GetCharacter(Engine::SceneObject& object) override;
    void OnPhysicsStep() override;
    void Fields(Engine::FieldVisitor& f);

    void Trigger();
    void RpcTrigger();
    void DoTrigger();

    static constexpr int32_t kGroundLayer = 23;

    float rotationSpeed = 240.0f; // level data
    float rollSpeed = 3.0f;       // level data
    float flySpeed = 3.0f;        // level data
    float fallSpeed = 3.0f;       // level data
    float setBackPower = 8.0f;    // level data
    Engine::Ref<Engine::Rigidbody> rigid;
    Engine::Vector3 forward;
    State state = State::waiting;
    Engine::Vector3 originalPos;
    bool firstExit = true;
    bool inAir = false;

    // Riders already told of in the log.
    HazardLog::Told told;

    CORVID_RPC_CLASS(WoodLogSimple, _CorvidGearBase, CORVID_RPC_SERVER_ONLY(RpcTrigger))

private:
    void RemoveSelf();
};

class WoodLogSpawnerSimple : public _CorvidGearBase
{
public:
    // The rotation of the named template's root (identity when it cannot be loaded).
    static Engine::Quaternion TemplateRotation(const std::string& name);
    void OnStartServer() override;
    void OnDestroyed() override;
    void Fields(Engine::FieldVisitor& f);

    void HandleServerGameStart();
    size_t LiveCount() const;

    std::string woodLogSimple;    // level data: the log template's name
    float startDelay = 0.0f;      // level data
    float startInterval = 0.0f;   // level data
    float minInterval = 0.0f;     // level data
    float speedUpTime = 0.0f;     // level data
    float speedUpInterval = 0.0f; // level data
    float interval = 0.0f;
    int32_t maxLiveObjects = 20; // level data

    CORVID_RPC_CLASS(WoodLogSpawnerSimple, _CorvidGearBase)

private:
    Engine::Routine WaitToStart();
    Engine::Routine WaitToSpawn();
    Engine::Routine WaitToSpeedUp();
    void Spawn();

    uint64_t gameStartListener = 0;
    std::deque<Engine::Ref<Engine::SceneObject>> live;
    bool capLogged = false;
};

} // namespace Wobbly
