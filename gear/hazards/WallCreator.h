#pragma once
// The wall creator: after the level's game starts the server spawns, every `interval` seconds, one
// object drawn by weight from its templates (a moving obstacle wall or a flying item box), gives it a
// path drawn by weight from that template's path groups and tells every client which path to use.
// Push segments of a path also move the pusher plate (the creator's child border) out and back in step
// with the wall. At most `maxLiveObjects` spawned objects live; past it the oldest is removed over the
// network.
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace Engine
{
class Animator;
class FieldVisitor;
class SceneObject;
class Transform;
} // namespace Engine

namespace Wobbly
{

class MoveableBorder;

class WallCreator : public Corvid::Network::NetworkBehaviorAdapter
{
public:
    struct WayPoint
    {
        Engine::Vector3 position;
        Engine::Ease ease = Engine::Ease::Unset;
        float stayTime = 0.0f;
        float moveDuration = 0.0f;
        bool isPushMoveableBorder = false;
        void Fields(Engine::FieldVisitor& f);
    };
    struct WayPointGourp
    {
        std::vector<WayPoint> wayPointListGroup;
        float probabilityOfEachWaypointList = 0.0f;
        void Fields(Engine::FieldVisitor& f);
    };
    struct TemplateAndRandomWayPoint
    {
        std::string wallTemplate;
        Engine::Ref<Engine::Transform> bornPlace;
        std::vector<WayPointGourp> waypointList;
        void Fields(Engine::FieldVisitor& f);
    };

    void OnBegin() override;
    void OnDestroyed() override;
    void Fields(Engine::FieldVisitor& f);

    void StartCreatWall();
    // One spawn; the spawned object, none when nothing was spawned.
    Engine::SceneObject* CreatWall();
    // The first index whose running weight exceeds a uniform draw, -1 when none does.
    static int32_t RandomIndex(const std::vector<float>& weights);
    static int32_t RandomWayPiont(const std::vector<WayPointGourp>& groups);
    // The template name with "01" replaced by a numbered variant for big and small obstacles.
    std::string VariantName(const std::string& name) const;
    void InitWall(Engine::SceneObject& object, int32_t wayIndex, int32_t templateIndex);
    void RpcInitWall(int32_t viewId, int32_t wayIndex, int32_t templateIndex);

    size_t LiveCount() const;
    int32_t PathSetUps() const { return pathSetUps; }

    std::vector<TemplateAndRandomWayPoint> templateAndRandomWayPoint; // level data
    std::vector<float> probabilityOfEachTemplate;                     // level data
    float startDelay = 10.0f;                                         // level data
    float interval = 10.0f;                                           // level data
    Engine::Ref<MoveableBorder> childMoveableBorder;
    Engine::Ref<Engine::Animator> animator;
    int32_t bigobstacleNumber = 4; // level data
    int32_t smallstacleNumber = 5; // level data
    int32_t maxLiveObjects = 20;   // level data

    CORVID_RPC_CLASS(WallCreator, NetworkBehaviorAdapter, CORVID_RPC_SERVER_ONLY(RpcInitWall))

private:
    bool ValidPath(int32_t wayIndex, int32_t templateIndex) const;
    void LimitLive();

    uint64_t gameStartListener = 0;
    std::deque<Engine::Ref<Engine::SceneObject>> live;
    bool capLogged = false;
    int32_t pathSetUps = 0;
};

} // namespace Wobbly
