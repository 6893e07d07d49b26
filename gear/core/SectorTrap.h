#pragma once
// The sector trap: a round floor of sector doors in pairs (doors 2k and 2k+1), a spinning mask above
// them and a controller. On the server the controller picks pairs that are no neighbours on the ring,
// the mask spins from a random multiple of 60 degrees, slows down, stops, and the picked doors swing
// open. Clients colour the picked sectors once the mask has turned far enough and copy the mask's
// synchronised physics root to its presentation root.
#include "engine/math/Quaternion.h"
#include "engine/scene/Ref.h"
#include "gear/core/CorvidGearBase.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class FieldVisitor;
class Renderer;
} // namespace Engine

namespace Wobbly
{

class Trap_Sector;
class Trap_SectorMask;

class Trap_SectorController : public Corvid::Network::NetworkBehaviorAdapter
{
public:
    // Draws per picked pair before the pick falls back to scanning the ring in order.
    static constexpr int32_t kMaxDraws = 64;

    void OnStartServer() override;
    void OnFrame() override;

    int32_t GetDoorIndex(int32_t index) const;
    // The first door index of each picked pair: distinct pairs, no two neighbours on the ring.
    std::vector<int32_t> GetRandomDoorId();
    void OpenNewDoor();
    // The most pairs a pick can hold with no two neighbours.
    int32_t MaxPairs() const;

    void Fields(Engine::FieldVisitor& f);

    float startDelay = 0.0f;
    float doorStayOpenDuration = 2.0f;
    float doorStayCloseDuration = 2.0f;
    std::vector<int32_t> groupOpenList;
    int32_t groupOpenId = 0;
    Engine::Ref<Trap_SectorMask> trapMask;
    float startTime = 0.0f;
    float openTime = 0.0f;
    float closeTime = 0.0f;
    bool isOpen = false;
    std::vector<Engine::Ref<Trap_Sector>> trapDoorList;
    std::vector<int32_t> doorToOpenList;
    bool waitForDoorOpen = false;

    CORVID_RPC_CLASS(Trap_SectorController, NetworkBehaviorAdapter)

private:
    bool Allowed(const std::vector<int32_t>& chosen, int32_t draw) const;
    bool collected = false;
};

class Trap_SectorMask : public CorvidGearBase
{
public:
    static constexpr float kShowAfterDegrees = 50.0f;
    static constexpr const char* kColorProperty = "_BaseColor";

    void InitGearServer() override;
    void InitGearClient() override;
    void UpdateGearOrientation(float deltaTime) override;
    void UpdateGearPresentation(float deltaTime) override;

    void SetRotateAngle(const std::vector<int32_t>& doorIdList, float newAngle);
    // Clients.
    void RpcUpdateTrapDoorColor(const std::vector<int32_t>& list);
    void RpcResumeTrapState();

    void Fields(Engine::FieldVisitor& f);

    Engine::Ref<Trap_SectorController> controller;
    float maxRotateAngleSpeed = 0.0f;
    float minimumRotateSpeed = 30.0f;
    float timer = 0.0f;
    float rotateDelay = 0.0f;
    float speedUpRotateTime = 0.0f;
    float normalRotateTime = 0.0f;
    float slowDownRotateTime = 0.0f;
    float stopTime = 0.0f;
    float speedReduction = 0.0f;
    float speedIncrease = 0.0f;
    bool Stop = true;
    bool RotateEnd = false;
    float curAngle = 0.0f;
    float maxAngle = 0.0f;
    float rotationSpeed = 0.0f;
    bool newDoorColorChanged = false;
    bool shouldUpdateDoorColor = false;
    std::vector<int32_t> openDoorList;
    Engine::Quaternion lastPY_root = Engine::Quaternion::Identity();
    std::vector<Engine::Ref<Engine::Renderer>> trapDoors;

    CORVID_RPC_CLASS(Trap_SectorMask, CorvidGearBase, CORVID_RPC_SERVER_ONLY(RpcUpdateTrapDoorColor),
                     CORVID_RPC_SERVER_ONLY(RpcResumeTrapState))

private:
    void ApplyYaw();
    void ResetColors();
};

} // namespace Wobbly
