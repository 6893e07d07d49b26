#pragma once
// The tank hunt's cannon (item 1020, held for the whole level) and its laser shot.
//
// While the item button is held the owner's phone turns the aim, picks the enemy nearest the aim line
// that its ray sees, and reports both (`SyncVarTransform`, `SyncVarAimTransform`). At the release the
// server fires only when its own check of the proposed target holds: an enemy inside the cannon's
// aiming volume (the server's own trigger contacts), not hidden, within 2.4 m of the line through the
// barrel along the aim it received (allowing for the target's motion over a phone's round trip), and
// first on the ray from the barrel on layers 8 and 10. The cannon comes back at once; a shot starts the
// cool-down (`CD`, `finalCD` once the level's clock passed `finalTime`), which the item slot keeps; a
// release without a lock fires nothing and starts none.
//
// A bot has no phone to aim for it: at its use the server turns the aim to the enemy inside the aiming
// volume that the barrel sees nearest its line, fires at it under the same check, and hands the cannon
// back after the cool-down (a moment later when it saw nobody).
//
// The shot turns the barrel to the target for `aimingTime`, then the server sweeps once: a character
// hit counts through the tank hunt's flow (never an invincible one), a duckling is removed on every peer.
// The shot goes over the network half a second later.
#include "engine/math/Vector3.h"
#include "engine/rendering/LineRenderer.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/Ref.h"
#include "items/ItemObjectBase.h"
#include "items/ItemTransmitterBase.h"
#include "net/objects/commands/RateLimitedLog.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class Collider;
class FieldVisitor;
class ObjectTemplate;
class Transform;
} // namespace Engine

namespace Wobbly
{

class EnterTank;

// Why the server fired nothing at a proposed target.
enum class CannonRefusal : int32_t
{
    NoTank,      // the owner rides no tank
    NotFinite,   // no usable aim
    NotInVolume, // the target is not inside the aiming volume
    NotAnEnemy,  // a team mate (or the owner)
    Hidden,      // hidden by a hide item
    OffAimLine,  // farther from the aim line than the lock allows
    Occluded,    // something else is first on the ray
    Count,
};

class UnLimitedCannonballTransmitter : public ItemTransmitterBase
{
public:
    static constexpr float kLockDistance = 2.4f;
    static constexpr float kLockSqrDistance = 5.76f;
    // 2.4 m itself counts as within, whatever the rounding of the squares.
    static constexpr float kLockSlack = 1e-4f;
    // Characters (8) and other targets such as ducklings (10).
    static constexpr int32_t kAimMask = (1 << 8) | (1 << 10);
    static constexpr int kCharacterLayer = 8;
    static constexpr float kAimHeight = 1.0f;
    // The longest round trip of a phone the server allows for a target's motion, seconds.
    static constexpr float kAimLatency = 0.4f;
    static constexpr size_t kMaxCandidates = 32;
    // A bot that saw nobody has the cannon back this much later.
    static constexpr float kBotRetryDelay = 1.0f;
    // A bot fires only along a path this wide that the shot's sweep finds clear to its target.
    static constexpr float kBotShotRadius = 0.5f;

    UnLimitedCannonballTransmitter();

    // ---------------- item operations ----------------
    void OnUsed() override;
    float GetItemAngle(float ratio) override;
    void ShowItemController(AdvancedWalkerController& owner) override;
    bool SetAutoAimTarget(Engine::Transform* target) override;
    bool SetItemControllerEuler(Engine::Vector3 euler, float yaw) override;
    // The server's cool-down of this use: none without a lock that holds.
    float CoolDown() const override;

    // ---------------- hooks ----------------
    void OnBegin() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void OnDestroyed() override;

    // ---------------- own ----------------
    // Whether the angle between the two forwards exceeds `limit` degrees; `sign` gets the sign of the
    // vertical part of their cross product.
    static bool IsOutOfDegree(Engine::Vector3 a, Engine::Vector3 b, float limit, float& sign);
    // Squared distance from the point to the aim line (the aim indicator's position along its forward).
    float SqrDistanceToAniming(Engine::Vector3 point) const;
    // The cool-down in force now: `finalCD` once the level's clock passed `finalTime`.
    float CurrentCD() const;
    // The phone's choice among the candidates (the aim step's target), or null.
    PlayerBase* ChooseTarget();
    // The server's check of the proposed target: Count when it holds.
    CannonRefusal CheckLock() const;
    // A bot's choice: the enemy inside the aiming volume ahead of the barrel, not hidden, first on the
    // ray from the barrel and first in the shot's sweep, nearest the barrel's line; null without one.
    PlayerBase* BotTarget(const PlayerBase& owner, const Engine::Transform& barrel);
    // The barrel of the owner's tank, or null.
    Engine::Transform* Barrel() const { return selfTankTF.Get(); }
    // The aim the server received (or the phone set), as a forward direction.
    Engine::Vector3 AimForward() const;
    const std::vector<Engine::Ref<PlayerBase>>& Candidates() const { return playerEnterAutoAniming; }
    PlayerBase* Target() const;

    // ---------------- remote calls ----------------
    void RpcStartCD(int32_t viewID);
    void RpcResetCD(float cd);
    void UpdateInOtherClient(int32_t viewId);

    // What the server refused of proposed targets, process-wide.
    static uint32_t Refused(CannonRefusal reason);
    static void ResetRefusals();
    // "UpdateInOtherClient" calls this peer sent.
    uint32_t TargetUpdatesSent() const { return targetUpdatesSent; }

    void Fields(Engine::FieldVisitor& f);

    std::string cannonballTemplate;
    float MinAngle = 0.0f;
    float MaxAngle = 0.0f;
    Engine::Ref<Engine::Renderer> AutoAnimingAreaMesh;
    Engine::Ref<Engine::LineRenderer> line;
    float sensitivity = 90.0f;
    float finalTime = 0.0f;
    float finalCD = 0.0f;
    Engine::Ref<Engine::Transform> selfTankTF;
    Engine::Vector3 startBarrelV3;
    Engine::Ref<Engine::Transform> autoAnimTF;
    std::vector<Engine::Ref<PlayerBase>> playerEnterAutoAniming;

    CORVID_RPC_CLASS(UnLimitedCannonballTransmitter, ItemTransmitterBase, CORVID_RPC_SERVER_ONLY(RpcStartCD),
                     CORVID_RPC_SERVER_ONLY(RpcResetCD), CORVID_RPC_SERVER_ONLY(UpdateInOtherClient))

private:
    static void Refuse(CannonRefusal reason);
    // The shot at the locked target (the cool-down switch, the owner's phone told when there is one).
    void Fire(PlayerBase& target, bool ownerHasPhone);
    // A bot's use: aim at its choice, fire when the check holds, the cannon back later.
    void UseAsBot(PlayerBase& owner);
    bool Visible(Engine::Vector3 from, const PlayerBase& candidate) const;
    bool ClearShot(Engine::Vector3 from, const PlayerBase& candidate) const;
    bool IsCandidate(const PlayerBase& character) const;
    // The target's view id when it is a candidate, else -1.
    int32_t ShownTargetId() const;
    void ShowLine(Engine::Vector3 from, const Engine::Transform* target);
    void ColourArea(bool locked);
    int32_t OwnerGroup() const;

    // The owner's tank, told while its rider aims (its barrel then follows the aim, not the camera).
    Engine::Ref<EnterTank> aimingTank;
    bool aimReceived = false;
    int32_t lastSentTarget = -1;
    uint32_t targetUpdatesSent = 0;
    std::vector<std::pair<float, PlayerBase*>> sortBuffer;
    std::array<Engine::Collider*, kMaxCandidates> overlapBuffer{};
};

class LaserCannonBullet : public ItemObjectBase
{
public:
    static constexpr float kDestroyDelay = 0.5f;
    static constexpr int kDucklingLayer = 10;

    // Server: the shot of the owner's cannon at the target.
    void Init(int32_t ownerViewId, int32_t targetViewId);

    void OnFrame() override;

    // The server's one hit test along the line from the barrel to the target.
    void HitTest();

    void RPCLaserCannonBulletInit(int32_t targetViewId);
    void DestroyWall(int32_t viewId);

    bool HasHit() const { return hitDone; }

    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<Engine::Transform> ownerPlayerTank;
    Engine::Ref<Engine::SceneObject> aimingPlayer;
    Engine::Ref<Engine::LineRenderer> beamLine;
    std::string selectEffect;
    float aimingTime = 0.5f;
    float timer = 0.0f;
    float rayRadius = 0.5f;

    CORVID_RPC_CLASS(LaserCannonBullet, ItemObjectBase, CORVID_RPC_SERVER_ONLY(RPCLaserCannonBulletInit),
                     CORVID_RPC_SERVER_ONLY(DestroyWall))

private:
    Engine::Transform* OwnerBarrel() const;

    bool hitDone = false;
    std::shared_ptr<const Engine::ObjectTemplate> effectTemplate;
};

} // namespace Wobbly
