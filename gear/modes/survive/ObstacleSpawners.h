#pragma once
// Obstacle group spawners of the survive levels. The server draws one group at a time (a weighted
// choice within the current entry of the spawner's ObstacleGroup list), creates the whole group out of
// sight, then moves its blocks one by one into fresh carriers whose own animation takes them along the
// course. An emptied group is removed and the next entry follows, cycling while the level runs.
// `ObstacleDevelop` paces the blocks by the tuning each block carries; `_Obstacle` by a fixed timer.
// Every peer runs "RPCCreat", which puts a block into its carrier; only the server decides.
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "gear/core/CorvidGearBase.h"
#include "gear/core/ObstacleGroup.h"

#include <cstdint>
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

// A list index drawn by weight: 1..sum, the first running sum above the draw; 0 when none is (the draw
// equals the sum) and for a list without weight (logged).
int32_t RandomObstacle(const std::vector<ObstacleGroup2>& choices);
// The same with the draw given (1..sum), for the choice's rule itself.
int32_t ObstacleForDraw(const std::vector<ObstacleGroup2>& choices, int32_t draw);

class ObstacleSpawnerBase : public CorvidGearBase
{
public:
    static constexpr float kHiddenDepth = -1000.0f;

    ~ObstacleSpawnerBase() override;
    void InitGearServer() override;
    void OnServerGameStart();

    int32_t num = 0;
    int32_t val = 0;
    int32_t currentCount = 0;
    int32_t childCount = 0;
    bool isFirst = true;
    bool canCreat = true;
    Engine::Ref<Engine::SceneObject> go;
    std::string creatObj;

    CORVID_RPC_CLASS(ObstacleSpawnerBase, CorvidGearBase)

protected:
    virtual void StartCycle() = 0;
    // Draws and creates the next group; false without one (the cycle then waits a frame).
    bool CreateGroup(const Engine::Quaternion& rotation, std::string* groupName);
    // Removes the emptied group from the network.
    void GroupDone();
    const std::vector<ObstacleGroup1>* Groups() const;

private:
    uint64_t _gameStart = 0;
    bool _subscribed = false;
};

class ObstacleDevelop : public ObstacleSpawnerBase
{
public:
    void CreatObstacle();
    void RPCCreat(int32_t groupViewId, int32_t carrierViewId, int32_t blockCount);
    void Fields(Engine::FieldVisitor& f);

    float timer = 0.0f;
    float Interval = 5.0f;
    float initInterval = 5.0f;
    std::string currentGroupName;
    Engine::Ref<Engine::Transform> blockRoot;

    CORVID_RPC_CLASS(ObstacleDevelop, ObstacleSpawnerBase, CORVID_RPC_SERVER_ONLY(RPCCreat))

protected:
    void StartCycle() override;

private:
    Engine::Routine InitObstacle();
};

class _Obstacle : public ObstacleSpawnerBase
{
public:
    static constexpr float kCarrierDepth = -4.3f;

    void CreatObstacle();
    void RPCCreat(int32_t groupViewId, int32_t carrierViewId);
    void Fields(Engine::FieldVisitor& f);

    int32_t startDelay = 0;
    float interval = 1.0f;

    CORVID_RPC_CLASS(_Obstacle, ObstacleSpawnerBase, CORVID_RPC_SERVER_ONLY(RPCCreat))

protected:
    void StartCycle() override;

private:
    Engine::Routine InitObstacle();
    bool _firstGroup = true;
};

} // namespace Wobbly
