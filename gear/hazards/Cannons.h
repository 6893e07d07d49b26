#pragma once
// The cannons and their shells.
//
// - `Cannon` (the mortar) turns toward a random point of its target area, plays its fire animation and,
//   at the animation's trigger event, fires a `CannonBullet` through the gear factory. The shell flies a
//   three-point curve; an explosion area spawned where it lands goes off on arrival.
// - `_Cannon` fires shells along one of its smooth paths, on a timer or in volleys a floor button
//   (`CannonSwitch`) starts. The server decides each shot and sends "ClientPlayFire" with the path's
//   index at its shot; every peer flies its own local copy of the shell (`CannonBulletDolly`) along
//   that path and only the server spawns the explosion area.
// - `_DuckCannon` spawns duck bots in waves along its paths, up to a maximum number of live ducks.
//
// Path draws are bounded: a single path is reused, and a wave larger than the path count repeats
// paths once every path has been used.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/services/RandomGenerator.h"
#include "gear/core/CorvidGearBase.h"
#include "gear/core/RotateBehaviour.h"
#include "gear/core/_CorvidGearBase.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class BoxCollider;
class FieldVisitor;
class Material;
class MeshRenderer;
} // namespace Engine

namespace Wobbly
{

class BezierMover;

// A smooth path through waypoints local to its transform, evaluated at a normalised position 0 to 1.
class SmoothPath : public Engine::Component
{
public:
    struct Waypoint
    {
        Engine::Vector3 position;
        void Fields(Engine::FieldVisitor& f) { f.Field("position", position); }
    };

    Engine::Vector3 EvaluatePosition(float t) const;
    Engine::Quaternion EvaluateOrientation(float t) const;
    // A normalised position clamped to the path's ends.
    static float StandardizeUnit(float t);
    Engine::Vector3 WaypointPosition(size_t index) const;
    size_t WaypointCount() const { return m_Waypoints.size(); }
    void Fields(Engine::FieldVisitor& f);

    std::vector<Waypoint> m_Waypoints; // level data

private:
    Engine::Vector3 LocalAt(float t) const;
};

// The target area of a mortar: a random point of its box, drawn from the area's own generator.
class DropBoomArea : public Engine::Component
{
public:
    void OnBegin() override;
    Engine::Vector3 GetRandomPoint();

    Engine::Ref<Engine::BoxCollider> m_Collider;
    Engine::Vector3 m_Center;
    Engine::Vector3 m_Ext;
    Engine::Vector3 pt;
    Engine::Vector3 end;

private:
    void ReadBox();
    // Seeded once by the area's instance id, so areas neither reseed nor draw from the shared stream.
    std::unique_ptr<Engine::RandomGenerator> random;
};

class Cannon : public CorvidGearBase
{
public:
    enum class State : int32_t
    {
        State_Start = 0,
        State_Ready = 1,
        State_Targeting = 2,
        State_Fire = 3,
    };
    static constexpr int32_t kLandingMask = 1 << 10;

    void InitGearServer() override;
    bool IsReadyToTrigger(float deltaTime) override;
    void UpdateGearOrientation(float deltaTime) override;
    void UpdateGearPresentation(float deltaTime) override;
    void Fields(Engine::FieldVisitor& f);

    // Server: one shell; none without templates.
    Engine::SceneObject* Shoot();
    // The shell's curve from the muzzle over the apex to the landing point.
    void SetupBezierCtrlPoint(BezierMover& mover);

    float interval = 0.0f;               // level data
    std::vector<std::string> bulletList; // level data
    float startDelay = 0.0f;             // level data
    Engine::Vector3 shootDirection;
    Engine::Ref<Engine::Transform> cannonMouth; // level data
    Engine::Ref<DropBoomArea> Area;             // level data
    float MaxFar = 0.0f;                        // level data
    float TopFar = 0.0f;                        // level data
    float TopHeight = 0.0f;                     // level data
    Engine::Vector3 hitnormal;
    Engine::Vector3 rnd_point;
    float timeTick = 0.0f;
    State m_curState = State::State_Start;
    Engine::Vector3 dir;
    float speed = 0.0f;

    CORVID_RPC_CLASS(Cannon, CorvidGearBase)

private:
    bool HasEvent(AnimEvent animEvent) const;
    Engine::Transform* Root() const;
};

class CannonBullet : public CorvidGearBase
{
public:
    void InitGearServer() override;
    void UpdateGearOrientation(float deltaTime) override;
    void UpdateGearPresentation(float deltaTime) override;
    void Fields(Engine::FieldVisitor& f);

    void SetControlPoint(int32_t index, Engine::Vector3 point);
    BezierMover* Mover();

    Engine::Ref<BezierMover> mover;
    std::string BoomAreaTemplate; // template data
    float tickTimer = 0.0f;
    // The explosion area spawned at the landing point (server).
    Engine::Ref<Engine::SceneObject> boomArea;

    CORVID_RPC_CLASS(CannonBullet, CorvidGearBase)
};

// Sets a spawned explosion area's timing: it starts after `delay` and ends one effect time later.
// False when the object carries no explosion area.
bool TimeBoomArea(Engine::SceneObject& area, float delay);

class CannonBulletDolly : public Engine::Component
{
public:
    void OnCreated() override;
    void OnBegin() override;
    void OnFrame() override;
    void Fields(Engine::FieldVisitor& f);

    void SetPath(SmoothPath* path);
    // Server: the explosion area where the path's last segment meets the floor; none without a hit.
    Engine::SceneObject* GenerateBombArea();

    std::string BoomAreaTemplate; // template data
    Engine::Ref<SmoothPath> m_Path;
    float lifeTime = 3.0f; // template data
    float m_Speed = 1.0f / 3.0f;
    float m_Position = 0.0f;
    Engine::Ref<Engine::Transform> PY_root;
    Engine::Ref<Engine::Transform> PR_root;
    int32_t floorLayer = 0; // template data, a layer mask
};

class _Cannon : public CorvidGearBase
{
public:
    static constexpr float shootLength = 0.5f;
    static constexpr float kShootWait = 0.167f;

    void InitGearServer() override;
    void Fields(Engine::FieldVisitor& f);

    // Server, on the timer.
    void PlayFire();
    void ClientPlayFire(int32_t pathIndex);
    // Server, from a button: one volley.
    void PlayShoot(int32_t bulletCount);
    // The shot animation's event: on the server one shell along the drawn path, its explosion area and
    // the phones' call; a phone waits for that call instead.
    void Shoot();
    // The local shell of a peer along a path; none for an index out of range.
    Engine::SceneObject* LaunchShell(int32_t pathIndex);
    // A timed shot's path: never the last one while there are two or more.
    int32_t DrawTimedIndex();
    int32_t ShotsThisVolley() const { return volleyShots; }
    int32_t Volleys() const { return volleys; }

    RotateBehaviour::TriggerMode triggerMode = RotateBehaviour::TriggerMode::Timer; // level data
    std::string bulletTemplate;                                                     // level data
    std::vector<Engine::Ref<SmoothPath>> cannonPathArr;                             // level data
    float interval = 0.0f;                                                          // level data
    float startDelay = 0.0f;                                                        // level data
    int32_t randomIndex = 0;                                                        // synchronised
    bool _isPlaySound = false;                                                      // level data
    float _playBombSoundDelayTime = 1.0f;                                           // level data
    int32_t _lastIndex = -1;
    Engine::RoutineHandle waitToShootCo;

    CORVID_RPC_CLASS(_Cannon, CorvidGearBase, CORVID_RPC_SERVER_ONLY(ClientPlayFire))

private:
    Engine::Routine WaitToShoot(float delay, int32_t bulletCount);
    int32_t volleyShots = 0;
    int32_t volleys = 0;
};

class _DuckCannon : public CorvidGearBase
{
public:
    enum class DuckType : int32_t
    {
        Normal = 0,
        Gold = 1,
    };
    static constexpr const char* kDuckTemplate = "Duck_AI";

    void InitGearServer() override {}
    void ResetGear() override;
    void Fields(Engine::FieldVisitor& f);

    void SpawnNormalDuck();
    void SpawnGoldDuck();
    // The shot animation's event (server): the queued waves.
    void Shoot();
    // A path not used in this wave; the wave starts over once every path was used. -1 without paths.
    int32_t GetRandomIndex();
    Engine::SceneObject* SpawnDuck(DuckType type);

    RotateBehaviour::TriggerMode triggerMode = RotateBehaviour::TriggerMode::Timer; // level data
    std::string bulletTemplate = kDuckTemplate;                                     // level data
    std::vector<Engine::Ref<SmoothPath>> cannonPathArr;                             // level data
    int32_t randomIndex = 0;                                                        // synchronised
    std::vector<int32_t> _randomIndexList;
    int32_t normalDuckScore = 2;            // level data
    int32_t goldDuckScore = 5;              // level data
    float normalDuckInterval = 5.0f;        // level data
    int32_t normalDuckNumPerWave = 5;       // level data
    std::vector<float> goldDuckTriggerTime; // level data
    int32_t goldDuckNumPerWave = 5;         // level data
    int32_t Max_Duck_Num = 40;              // level data
    int32_t Initial_Duck_Num = 20;          // level data
    std::deque<DuckType> duckEvent;
    bool isNormalDuckInvokeTriggered = false;

    CORVID_RPC_CLASS(_DuckCannon, CorvidGearBase)

private:
    bool MaySpawn() const;
    Engine::Routine SpawnNormalDuckOnStart();
};

class CannonSwitch : public _CorvidGearBase
{
public:
    void OnStartServer() override;
    void OnStartClient() override;
    void CharacterEnter() override;
    void Fields(Engine::FieldVisitor& f);

    int32_t CheckHeadCount();
    void CheckToTrigger();
    void SetButton(bool enable);
    void RpcSetButton(bool enable);
    void DoSetButton(bool enable);

    Engine::Ref<Engine::MeshRenderer> buttonMesh;        // level data
    std::shared_ptr<Engine::Material> highlightMaterial; // level data (by name)
    Engine::Ref<_Cannon> cannon;                         // level data
    int32_t bulletCount = 5;                             // level data
    float CDTime = 5.0f;                                 // level data
    float distance = 0.5f;                               // level data
    int32_t headCount = 0;
    bool canTrigger = true;
    Engine::RoutineHandle waitToTriggerCo;
    std::shared_ptr<Engine::Material> savedMaterial;

    CORVID_RPC_CLASS(CannonSwitch, _CorvidGearBase, CORVID_RPC_SERVER_ONLY(RpcSetButton))

private:
    Engine::Routine WaitToTrigger();
    Engine::Routine ResumeTrigger();
    void SaveMaterial();
};

// Installs the cannon animation's shot for the level flow: the path cannon's and the duck cannon's
// Shoot, while a walker level (the level flow's rules) is installed.
void InstallCannonShots();

} // namespace Wobbly
