#pragma once
// One room of the tutorial level: its model, start points, the guide's road, guards, doors, air walls,
// markers and the timelines played on entering, inside and on leaving. The tutorial flow enters a room,
// waits until it reports Entered, plays it, leaves it and waits until it reports Exited. Every part may
// be missing; the operation that needs it then does nothing, and the timeline waits are skipped so that
// the room still reports Entered, Exited and MiddleCGOver. Main thread only.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "gear/core/FloorGearLinks.h"

#include <string>
#include <vector>

namespace Engine
{
class FieldVisitor;
class SceneObject;
class TimelinePlayer;
class Transform;
} // namespace Engine

namespace Wobbly
{

class AdvancedWalkerController;
class AnyDoor;
class PointGroup;

class NewbieRoom : public Engine::Component, public INewbieRoom
{
public:
    static constexpr const char* TypeName = "NewbieRoom";

    void OnCreated() override;

    void Enter(bool playCG);
    void Show();
    void Hide();
    void TryPlayTimeLineIn();
    void Exit();
    void TryPlayTimeLineOut();
    void GoIn();
    void GoOut();
    void Clean();
    void DisableStartPoint();
    void Skip(bool hide);
    void ShowClosedDoor();
    void ShowOpenDoor();
    void OpenDoor();
    void EnableAirwalls();
    void SetAirwall(int index, bool active);
    const std::vector<Engine::Ref<AdvancedWalkerController>>& GetGuards() const { return guards; }
    Engine::Transform* GetPlayerStartPoint() const;
    Engine::Transform* GetGuideStartPoint() const;
    Engine::Transform* GetGuardStartPoint(int index) const;
    void PlayMiddleCG(int index, bool autoEnd);
    void EndCG();
    void CompleteClean();
    void ShowPlayerPoint(int index);

    bool Entered() const { return _entered; }
    bool Exited() const { return exited; }
    bool PlayingCG() const { return _playingCG; }
    bool MiddleCGOver() const { return middleCGOver; }

    // ---- INewbieRoom ----
    bool entered() const override { return _entered; }
    bool playingCG() const override { return _playingCG; }

    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<Engine::SceneObject> roomModel;
    bool notHide = false;
    Engine::Ref<Engine::SceneObject> roadPoints;
    Engine::Ref<PointGroup> playerStartPoint;
    std::vector<Engine::Ref<Engine::Transform>> guidePoints;
    std::string guardTemplate;
    std::vector<Engine::Ref<Engine::Transform>> guardPoints;
    std::vector<Engine::Ref<Engine::SceneObject>> playerPoints;
    std::vector<Engine::Ref<Engine::SceneObject>> airWalls;
    Engine::Ref<Engine::SceneObject> endWall;
    Engine::Ref<AnyDoor> door;
    Engine::Ref<Engine::SceneObject> arrows;
    Engine::Ref<Engine::SceneObject> lastTeleportGate;
    Engine::Ref<Engine::SceneObject> inCameraPoint;
    Engine::Ref<Engine::SceneObject> outCameraPoint;
    std::vector<Engine::Ref<Engine::SceneObject>> middleCameraPoints;

    // Runtime: ready for play, left, a timeline waits out its duration (the gear reads the first and the
    // last through INewbieRoom under those names).
    bool _entered = false;
    bool exited = false;
    bool _playingCG = false;
    Engine::Ref<Engine::SceneObject> currentTimeline;
    std::vector<Engine::Ref<AdvancedWalkerController>> guards;
    bool middleCGOver = false;

private:
    Engine::Routine WaitToGoIn(Engine::Ref<Engine::SceneObject> timeline, float duration);
    Engine::Routine WaitToGoOut(Engine::Ref<Engine::SceneObject> timeline, float duration);
    Engine::Routine WaitToPlayCG(Engine::Ref<Engine::SceneObject> timeline, float duration, bool autoEnd);
    static void SetRenderers(Engine::SceneObject* root, bool enabled);
};

} // namespace Wobbly
