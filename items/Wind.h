#pragma once
// The wind gust: a sphere that starts in front of its user, travels forward and upward to its end
// point growing on the way, and pushes every other character it reaches along its direction, the
// harder the earlier it was reached, until the gust goes. The server owns the gust's clock and sends
// its end point, radii ("SyncData") and time ("SyncTime", never backwards) to the phones. Each
// character is pushed once per gust, by a factor in 0..1 fixed at the reach; the server decides the
// push (ItemObjectBase) and carries the factor to the victim's peer.
#include "items/ItemObjectBase.h"
#include "items/ItemTransmitterBase.h"
#include "net/room/wire/Value.h"

#include <string>
#include <vector>

namespace Wobbly
{

class WindTransmitter : public ItemTransmitterBase
{
public:
    void OnUsed() override;
    void ShowItemController(AdvancedWalkerController& owner) override;
    Engine::Vector3 EndPoint() const { return Engine::Vector3(0.0f, height, distance); }

    void Fields(Engine::FieldVisitor& f);

    std::string wind;
    float radiusMin = 1.0f;
    float radiusMax = 4.0f;
    float distance = 2.5f;
    float height = 2.5f;

    CORVID_RPC_CLASS(WindTransmitter, ItemBase)
};

class Wind : public ItemObjectBase
{
public:
    // The push factor travels as an integer of this many parts.
    static constexpr float kFactorScale = 1000000.0f;
    // Seconds a phone keeps the gust's look after the gust's life.
    static constexpr float kLookKeepTime = 2.0f;

    Wind();

    void InitGearServer() override;
    void InitGearClient() override;
    bool IsReadyToTrigger(float deltaTime) override;
    void UpdateGearOrientation(float deltaTime) override;
    void UpdateGearPresentation(float deltaTime) override;
    void OnPhysicsStep() override;
    AdvancedWalkerController* GetCharacter(Engine::SceneObject& object) override;
    bool IsHitTarget(PlayerBase& victim) override;
    int32_t DrawHit(PlayerBase& victim) override;
    void ApplyHit(PlayerBase& victim, int32_t draw) override;
    void OnDestroyed() override;

    // The push factor of a character reached now: 1 − tickTime / effectTime, kept in 0..1.
    float PushFactor() const;
    // The acceleration of a push with that factor.
    Engine::Vector3 PushOf(float factor) const;
    size_t Pushing() const { return pushes.size(); }

    void SyncData(Engine::Vector3 serverEnd, float min, float max);
    void SyncTime(float time);

    void Fields(Engine::FieldVisitor& f);

    float windPower = 0.0f;
    float effectTime = 1.0f;
    Engine::Vector3 orig;
    Engine::Vector3 end;
    float radiusMin = 1.0f;
    float radiusMax = 4.0f;
    bool clientInited = false;

    CORVID_RPC_CLASS(Wind, ItemObjectBase, CORVID_RPC_SERVER_ONLY(SyncData), CORVID_RPC_SERVER_ONLY(SyncTime))

private:
    void Place();
    struct Push
    {
        Engine::Ref<AdvancedWalkerController> walker;
        Engine::Vector3 acceleration;
    };
    std::vector<Push> pushes;
    Corvid::Network::Value syncTimeArguments;
};

} // namespace Wobbly
