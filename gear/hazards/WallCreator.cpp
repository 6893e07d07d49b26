/*
 * Spawns weighted random walls and item boxes on the server and sets up their paths on the peers.
 * The game start event begins a repeating call to CreatWall, which draws a template, makes room
 * under the live cap, spawns the object and draws a path for it. Only indices travel to the
 * clients, whose RpcInitWall looks the path up in their own level data and hands it to InitWall.
 * The queue of live objects is kept in spawn order, which is how the oldest is found.
 */
#include "gear/hazards/WallCreator.h"

#include "engine/animation/Animator.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "framework/text/StringFormat.h"
#include "gear/core/TransformStruct.h"
#include "gear/hazards/HazardLog.h"
#include "gear/hazards/MoveableBorder.h"
#include "gear/hazards/SpawnLinks.h"
#include "match/common/GameEventAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/CharacterArgs.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace Wobbly
{

using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Engine::Vector3;

void WallCreator::WayPoint::Fields(Engine::FieldVisitor& f)
{
    f.Field("position", position);
    f.Field("ease", ease);
    f.Field("stayTime", stayTime);
    f.Field("moveDuration", moveDuration);
    f.Field("isPushMoveableBorder", isPushMoveableBorder);
}

void WallCreator::WayPointGourp::Fields(Engine::FieldVisitor& f)
{
    f.Field("wayPointListGroup", wayPointListGroup);
    f.Field("probabilityOfEachWaypointList", probabilityOfEachWaypointList);
}

void WallCreator::TemplateAndRandomWayPoint::Fields(Engine::FieldVisitor& f)
{
    f.Field("wallTemplate", wallTemplate);
    f.Field("bornPlace", bornPlace);
    f.Field("waypointList", waypointList);
}

// childMoveableBorder and animator are left out because OnBegin finds them among the children.
void WallCreator::Fields(Engine::FieldVisitor& f)
{
    f.Field("templateAndRandomWayPoint", templateAndRandomWayPoint);
    f.Field("probabilityOfEachTemplate", probabilityOfEachTemplate);
    f.Field("startDelay", startDelay);
    f.Field("interval", interval);
    f.Field("bigobstacleNumber", bigobstacleNumber);
    f.Field("smallstacleNumber", smallstacleNumber);
    f.Field("maxLiveObjects", maxLiveObjects);
}

void WallCreator::OnBegin()
{
    NetworkBehaviorAdapter::OnBegin();
    childMoveableBorder = GetComponentInChildren<MoveableBorder>(true);
    // Adds entries to the plate's list and keeps those already there: with two templates, an empty
    // list grows to four.
    if (MoveableBorder* pusher = childMoveableBorder.Get())
        pusher->wayPointList.resize(pusher->wayPointList.size() + templateAndRandomWayPoint.size() + 2);
    animator = GetComponentInChildren<Engine::Animator>(true);
    // Zero means not registered. The check keeps a repeated OnBegin from adding a second listener,
    // which would start a second spawn timer.
    if (gameStartListener == 0)
    {
        gameStartListener = GameEventAdapter::OnServerGameStart.Add(
            [self = Engine::Ref<WallCreator>(this)]
            {
                // The listener holds a Ref, so an event that arrives after the creator is gone
                // finds nothing to start.
                if (WallCreator* creator = self.Get())
                    creator->StartCreatWall();
            });
    }
}

void WallCreator::OnDestroyed()
{
    if (gameStartListener != 0)
        GameEventAdapter::OnServerGameStart.Remove(gameStartListener);
    gameStartListener = 0;
    NetworkBehaviorAdapter::OnDestroyed();
}

void WallCreator::StartCreatWall()
{
    // The listener is added on clients too, so the role is checked here, when the game starts.
    if (!isServer())
        return;
    InvokeRepeating("CreatWall", startDelay, interval, [this] { CreatWall(); });
}

// For weights {1, 3} the draw lies between 0 and 4: 0.5 gives index 0 and 2.5 gives index 1. The
// strict comparison keeps a zero weight from being picked even on a draw of 0, and makes an empty
// or all-zero list give -1.
int32_t WallCreator::RandomIndex(const std::vector<float>& weights)
{
    float total = 0.0f;
    for (float w : weights)
        total += w;
    const float r = Engine::Random::Range(0.0f, total);
    float running = 0.0f;
    for (size_t i = 0; i < weights.size(); ++i)
    {
        running += weights[i];
        if (running > r)
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t WallCreator::RandomWayPiont(const std::vector<WayPointGourp>& groups)
{
    std::vector<float> weights;
    weights.reserve(groups.size());
    for (const WayPointGourp& group : groups)
        weights.push_back(group.probabilityOfEachWaypointList);
    return RandomIndex(weights);
}

// With four big variants, "bigobstacle01" may become "bigobstacle03". Names of other kinds, names
// without "01" and a variant count of zero or less return the name unchanged.
std::string WallCreator::VariantName(const std::string& name) const
{
    int32_t variants = 0;
    if (name.find("bigobstacle") != std::string::npos)
        variants = bigobstacleNumber;
    else if (name.find("smallobstacle") != std::string::npos)
        variants = smallstacleNumber;
    const size_t at = name.find("01");
    if (variants <= 0 || at == std::string::npos)
        return name;
    char number[16];
    // The upper bound of the integer draw is exclusive, hence the + 1. Two padded digits keep the
    // name's length.
    std::snprintf(number, sizeof(number), "%02d", Engine::Random::Range(1, variants + 1));
    // The search below resumes after the replaced digits; otherwise a drawn "01" would be found
    // again without end.
    std::string variant = name;
    // Every "01" of the name is the variant's number.
    for (size_t pos = variant.find("01"); pos != std::string::npos; pos = variant.find("01", pos + 2))
        variant.replace(pos, 2, number);
    return variant;
}

// Counts only references that still resolve, as the queue may hold objects removed elsewhere until
// LimitLive next runs.
size_t WallCreator::LiveCount() const
{
    return static_cast<size_t>(
        std::count_if(live.begin(), live.end(), [](const auto& object) { return object.Get() != nullptr; }));
}

// Runs before the spawn, so it stops one below the cap: with a cap of 20 and 20 live, one goes and
// the new object makes 20 again. A cap of zero or less means no limit.
void WallCreator::LimitLive()
{
    // Dead entries go first, so that they neither count towards the cap nor stand at the front as
    // the oldest.
    std::erase_if(live, [](const auto& object) { return object.Get() == nullptr; });
    while (maxLiveObjects > 0 && live.size() >= static_cast<size_t>(maxLiveObjects))
    {
        if (!capLogged)
        {
            capLogged = true;
            Engine::Log::Warning(FrameWork::Format("{0}: {1} walls live, the oldest goes for each new one",
                                                   GetSceneObject()->GetName(), maxLiveObjects));
        }
        CorvidNetwork::Destroy(live.front().Get());
        live.pop_front();
    }
}

Engine::SceneObject* WallCreator::CreatWall()
{
    if (!isServer())
        return nullptr;
    const int32_t i = RandomIndex(probabilityOfEachTemplate);
    // Weights and templates are separate lists and may differ in length. A weight without a
    // template spawns nothing this time, and no older object is removed for it.
    if (i < 0 || static_cast<size_t>(i) >= templateAndRandomWayPoint.size())
        return nullptr;
    const TemplateAndRandomWayPoint& entry = templateAndRandomWayPoint[static_cast<size_t>(i)];
    const std::string name = VariantName(entry.wallTemplate);
    const Engine::Transform* born = entry.bornPlace.Get();
    const Vector3 position = born != nullptr ? born->Position() : GetTransform()->Position();
    const Engine::Quaternion rotation = born != nullptr ? born->Rotation() : GetTransform()->Rotation();
    LimitLive();
    Engine::SceneObject* object = CorvidNetwork::Instantiate(name, position, rotation);
    if (object == nullptr)
        return nullptr;
    live.emplace_back(object);
    HazardLog::Acted("WallCreator", *this, "sends " + name);
    // An object whose template has no drawable path stays in the world and is returned, but no
    // set-up call is sent.
    const int32_t wayIndex = RandomWayPiont(entry.waypointList);
    if (wayIndex == -1)
        return object;
    // A dedicated server has to set the path up itself. A host gets it through the client call
    // below, so doing it here as well would set it up twice.
    if (isServerOnly())
        InitWall(*object, wayIndex, i);
    if (const auto* view = object->GetComponent<CorvidNetworkView>())
        ClientRpc("RpcInitWall", Args(view->ViewID(), wayIndex, i));
    return object;
}

// The template index is checked before it is used to reach the groups, because both indices can
// come from a remote call.
bool WallCreator::ValidPath(int32_t wayIndex, int32_t templateIndex) const
{
    if (templateIndex < 0 || static_cast<size_t>(templateIndex) >= templateAndRandomWayPoint.size())
        return false;
    const auto& groups = templateAndRandomWayPoint[static_cast<size_t>(templateIndex)].waypointList;
    return wayIndex >= 0 && static_cast<size_t>(wayIndex) < groups.size();
}

void WallCreator::InitWall(Engine::SceneObject& object, int32_t wayIndex, int32_t templateIndex)
{
    if (!ValidPath(wayIndex, templateIndex))
        return;
    const std::vector<WayPoint>& path = templateAndRandomWayPoint[static_cast<size_t>(templateIndex)]
                                            .waypointList[static_cast<size_t>(wayIndex)]
                                            .wayPointListGroup;
    if (auto* statue = object.GetComponent<MoveableBorderForStatue>())
    {
        ++pathSetUps;
        statue->wayPointList.clear();
        Vector3 prev;
        // Seconds from the start of the path to the current point's segment, summed from the move
        // and stay times of the ordinary points before it.
        float s = 0.0f;
        for (const WayPoint& point : path)
        {
            statue->wayPointList.push_back({point.position, point.ease, point.stayTime, point.moveDuration});
            MoveableBorder* pusher = childMoveableBorder.Get();
            MoveBehaviour* mover = pusher != nullptr ? pusher->Mover() : nullptr;
            if (point.isPushMoveableBorder && mover != nullptr)
            {
                // The plate waits, moves by the step between the two points, returns in the same
                // time and then stays put. From (0, 0, 2) to (0, 0, 6) it moves by (0, 0, 4).
                mover->wayPointList = {
                    TransformStruct{Vector3::Zero(), point.ease, s, 0.0f},
                    TransformStruct{point.position - prev, point.ease, 0.0f, point.moveDuration},
                    TransformStruct{Vector3::Zero(), point.ease, 0.0f, point.moveDuration},
                    TransformStruct{Vector3::Zero(), point.ease, std::numeric_limits<float>::max(), 0.0f}};
                mover->startDelay = s;
                mover->Init();
                if (isClient())
                    if (Engine::Animator* push = animator.Get())
                        push->Play("pushwallanimtion");
            }
            else
            {
                s += point.moveDuration + point.stayTime;
            }
            prev = point.position;
        }
        return;
    }
    // Anything without a statue border is offered to the item box paths. The push flag is dropped
    // there, and only an accepted path counts as a set-up.
    IAirItemBoxPaths* boxes = IAirItemBoxPaths::Current();
    if (boxes == nullptr)
        return;
    std::vector<BorderWayPoint> boxPath;
    boxPath.reserve(path.size());
    for (const WayPoint& point : path)
        boxPath.push_back({point.position, point.ease, point.stayTime, point.moveDuration});
    if (boxes->SetPath(object, boxPath))
        ++pathSetUps;
}

void WallCreator::RpcInitWall(int32_t viewId, int32_t wayIndex, int32_t templateIndex)
{
    if (!ValidPath(wayIndex, templateIndex))
        return;
    CorvidNetworkView* view = CorvidNetwork::GetNetworkView(viewId);
    // The object may be unknown on this peer, in which case the call is ignored.
    if (view == nullptr)
        return;
    InitWall(*view->GetSceneObject(), wayIndex, templateIndex);
}

} // namespace Wobbly
